delete from "kartela";
