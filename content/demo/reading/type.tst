说明文 蜜蜂的舞蹈
Narrative An Old Clock
