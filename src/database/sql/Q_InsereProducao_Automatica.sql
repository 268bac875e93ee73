-- The numbers and the date may come as texts (an empty text is null, as in the suite's
-- database).
insert into norva_pcp.producao_automatica
     (id_producao_automatica, id_linha_producao,  id_pre_etiqueta, id_lote_entrada, data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp)
values
     (:id_producao_automatica, :id_linha_producao,
      nullif(trim(:id_pre_etiqueta::text), '')::numeric,
      nullif(trim(:id_lote_entrada::text), '')::numeric,
      nullif(trim(:data_producao::text), '')::timestamp(0),
      sysdate(), session_user,
      nullif(:string_plc::text, ''), nullif(:mensagem_erro::text, ''),
      nullif(trim(:id_tabela_pcp::text), '')::numeric)
