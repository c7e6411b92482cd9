ÒâÈºÔÄ¶ÁÒ»
Sense Groups 2
