update norva_pec.registro_abate p set imprimiu = 1
 where p.id_registro_abate in (select r.id_registro_abate
  from norva_pec.registro_abate r
 where substr(r.cracha, 1, 4) = substr(:cracha, 1, 4)
   and r.data_abate = :data_abate
   and r.codigo_empresa = :codigo_empresa)
