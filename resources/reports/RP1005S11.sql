select * from VW_NUMUNE_IPLIK where "NumuneID" = :ID order by "NumuneIplikID"
