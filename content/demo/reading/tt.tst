ÔÄ¶ÁÁ·Ï°Ò»
Reading Practice 2 
