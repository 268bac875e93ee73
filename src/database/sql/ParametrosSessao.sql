select * from norva.norva_session where name like '*BDE*%' order by n_value
