SELECT /*PRG# 4902*/
       coalesce(emb.utiliza_embalagem_plastica,0) utiliza_embalagem_plastica,
       coalesce(emb.peso_embalagem_plastica,0) peso_embalagem_plastica,
       coalesce(CASE WHEN coalesce(i.tara_ordem_producao,0) = 0 THEN emb.peso ELSE i.tara_ordem_producao END,0) peso_embalagem,
       coalesce(p.quantidade_embalagem,0) quantidade_embalagem,
       coalesce(p.embalagem_individual,0) embalagem_individual,
       coalesce(p.embalagem_coletiva,0) embalagem_coletiva,
       coalesce(i.tara_embalagem,0) + coalesce(i.tara_ordem_producao, 0)  tara_embalagem_prg,
       coalesce(i.tara_embalagem,norva_ven.peso_bruto_produto(P.Sequencial_Produto,0, :p_qtd_pc::numeric, 1, i.tara_ordem_producao) - coalesce(CASE WHEN coalesce(i.tara_ordem_producao,0) = 0 THEN emb.peso ELSE i.tara_ordem_producao END,0) ) tara_embalagem,
       norva_ven.peso_bruto_produto(P.Sequencial_Produto,0, :p_qtd_pc::numeric, 1,0 ) tara_total
 FROM norva_ven.produto p
      LEFT JOIN norva_ven.embalagem emb ON emb.id_embalagem = p.id_embalagem
      LEFT JOIN norva_pcp.item_tabela_pcp i ON i.sequencial_produto = p.sequencial_produto
                                           AND i.id_item_tabela_pcp = :id_item_tabela_pcp::numeric
WHERE p.codigo_produto        = :codigo_produto::text
