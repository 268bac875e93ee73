select t.Producao PRODUCAO,
       t.reprocessamento REPROCESSAMENTO,
       t.reclassificacao RECLASSIFICACAO,
       t.miudos ,
       t.desossa,
       TO_CHAR(t.hora_inicio_dia, 'HH24:MI') hora_inicio_dia,
       TO_CHAR(sysdate(), 'HH24:MI') hora_transacao,
       t.atualiza_tara_embalagem,
       t.informar_layout_reprocesso,
       t.impressao_automatica_producao,
       t.impressao_automatica_miudos,
       t.impressao_automatica_tendal,
       t.sql_carne_com_osso,
       t.utiliza_estocagem_producao,
       t.utiliza_estocagem_miudos,
       t.tipo_mov_industrializado,
       t.tara_carretilha,
       t.tara_gancheira,
       t.desmontar_pallet_ler_etq_exp,
       (select coalesce(po.habilitado_ue,0) from norva_pec.parametros po where po.codigo_empresa = t.codigo_empresa) habilitado_ue  ,
       t.imprime_lote_abate_testeira ,
       t.utiliza_controle_paradas ,
       t.id_motivo_estorno,
       p.imprime_empresa,
       e.sif
  from norva_pcp.parametros                t
     , norva_pcp.parametro_numero_etiqueta p
     , norva_fis.empresa                   e
 WHERE t.codigo_empresa = e.codigo_empresa
   and p.codigo_empresa = e.codigo_empresa
   and e.codigo_empresa = :codigo_empresa
