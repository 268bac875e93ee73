-- One statement: the second-copy mark on registrations already printed, else the
-- printed mark.
with segunda as (
  update norva_pec.registro_abate s
     set segunda_via = 1, usuario_segunda_via = trim(session_user)
   where s.id_registro_abate in (select r.id_registro_abate
  from norva_pec.registro_abate r
 where substr(r.cracha, 1, 4) = substr(:cracha, 1, 4)
   and r.data_abate = :data_abate
   and r.codigo_empresa = :codigo_empresa
                                   and coalesce(r.imprimiu, 0) = 1)
  returning 1)
update norva_pec.registro_abate p set imprimiu = 1
 where p.id_registro_abate in (select r.id_registro_abate
  from norva_pec.registro_abate r
 where substr(r.cracha, 1, 4) = substr(:cracha, 1, 4)
   and r.data_abate = :data_abate
   and r.codigo_empresa = :codigo_empresa)
   and not exists (select 1 from segunda)
