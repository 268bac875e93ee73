select l.id_linha_producao
    , l.codigo_empresa
    , l.descricao descricao
    , l.timeout_pesagem
    , l.host_automatizacao
    , l.port_automatizacao
 from norva_pcp.linha_producao l
    , norva_fis.empresa e
    , norva_pcp.usuario_linha_producao u
where l.codigo_empresa                           = e.codigo_empresa
  and e.codigo_empresa in (select x.codigo_empresa
                             from norva.empresas_permitidas x)
  and l.ativa                                    = 1
  and l.utiliza_esteira_automatizada             = 1
  and l.id_linha_producao                        = u.id_linha_producao
  and u.usuario                                  = trim(session_user)
  and l.fornecedor_esteira_automat               = 'Aplipack'
