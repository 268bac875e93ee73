insert into norva_pcp.producao_automatica
  (id_producao_automatica, id_linha_producao, id_pre_etiqueta,
   id_lote_entrada, data_producao, data_criacao, usuario_criacao,
   string_plc, mensagem_erro, id_tabela_pcp, origem_automatica)
values
  (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta,
   :id_lote_entrada, :data_producao, sysdate(), session_user,
   :string_plc, :mensagem_erro, :id_tabela_pcp, 0)
