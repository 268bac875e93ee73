delete from norva.norva_session where name like '*BDE*%'
