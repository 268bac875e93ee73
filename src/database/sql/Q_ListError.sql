-- The station's error codes with two example readings each (empty for most codes).
select 'ERROR_0001' CODIGO, 'Não leitura de pré-etiqueta na balança' DESCRICAO, 'CB1_Balanza = 0000000000000000000000 Peso = 12345g' LABEL1, '0000000000000000000000%12345g' LABEL2 from dual
union all
select 'ERROR_0002' CODIGO, 'Não leitura de peso na balança' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 00000g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%00000g' LABEL2 from dual
union all
select 'ERROR_0003' CODIGO, 'Peso fora do range ou diferente com o primário' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0004' CODIGO, 'Código não gerado no encaixotamento (Caixa não existe)' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0005' CODIGO, 'Código com etiqueta de caixa gerada (Caixa já utilizada)' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0006' CODIGO, 'Código sem ordem de produção' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP' LABEL2 from dual
union all
select 'ERROR_0007' CODIGO, 'Peso médio não coincide com pesagem' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0008' CODIGO, 'Peso abaixo do permitido' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0009' CODIGO, 'Peso acima do permitido' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSSTPP%12345g' LABEL2 from dual
union all
select 'ERROR_0010' CODIGO, 'ERROR_0010: Não leitura de quantidade de peças' DESCRICAO, 'CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g' LABEL1, 'CCCCCCCCCSSSSSSSSSST00%12345g' LABEL2 from dual
union all
select 'ERROR_0011' CODIGO, 'Quantidade de peças abaixo do permitido' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0012' CODIGO, 'Quantidade de peças acima do permitido' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0013' CODIGO, 'Quantidade de OP acima do permitido' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0014' CODIGO, 'Linha de produção não está ativa ou não pertence a linha automática' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0015' CODIGO, 'Utilização de peso padrão fora do limite mínimo e máximo permitidos' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0016' CODIGO, 'Item já concluído!' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0017' CODIGO, 'Quantidade de peça informada ultrapassou a quantidade restante possível em relação a matéria prima que entrou na produção!' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0018' CODIGO, 'Coleta de amostra não realizada!' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0019' CODIGO, 'Layout de etiqueta com diferença no tamanho de caracteres permitidos.' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0020' CODIGO, 'Caixa selecionada para Coleta de Amostra.' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0021' CODIGO, 'O.P já atingiu a quantidade de peso programada para este produto.' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_0022' CODIGO, 'Falta pesar o restante da O.P' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9992' CODIGO, 'Erro na impressão da etiqueta testeira' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9993' CODIGO, 'Erro ao montar estrutura de leitura: Quantidade de tag''s divergente' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9994' CODIGO, 'Erro ao buscar nomes da tag''s na tabela de parâmetros' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9995' CODIGO, 'Tag referente ao servidor divergente ou não parametrizada' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9996' CODIGO, 'Tag referente ao identificador de leitura divergente ou não parametrizada' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9997' CODIGO, 'Tag referente aos dados da balança divergente ou não parametrizada' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9998' CODIGO, 'Tag referente a confirmação de leitura divergente ou não parametrizada' DESCRICAO, null LABEL1, null LABEL2 from dual
union all
select 'ERROR_9999' CODIGO, 'Erro geral' DESCRICAO, null LABEL1, null LABEL2 from dual
order by 1
