delete from "kartela";
INSERT INTO "kartela" VALUES ('A-1',1.5,NULL,'%100 PAMUK','S\xdcPREM','',0.25,-3,'28','24','\xd6RME','30/1');
INSERT INTO "kartela" VALUES ('O''nun',150,2e3,NULL,NULL,'x:y',NULL,NULL,NULL,'',NULL,NULL);
