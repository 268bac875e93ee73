SELECT /*PRG# 4902*/ CASE WHEN :layout_reprocesso::text = 'S' THEN i.id_layout_exp_reprocesso ELSE i.id_layout_exp END id_layout_exp,
       i.id_idioma,
       i.id_layout_exp_reprocesso,
       CASE WHEN :layout_reprocesso::text = 'S' THEN le.ativo ELSE l.ativo END ativo
  FROM norva_pcp.item_tabela_pcp i
       JOIN norva_ven.produto p ON i.sequencial_produto = p.sequencial_produto
       LEFT JOIN norva_ven.layout_exp l ON i.id_layout_exp = l.id_layout_exp
       LEFT JOIN norva_ven.layout_exp le ON i.id_layout_exp_reprocesso = le.id_layout_exp
 WHERE p.codigo_produto = :codigo_produto::text
   AND i.id_tabela_pcp = :id_tabela_pcp::numeric
