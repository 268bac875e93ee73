<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="pt_BR">
<context>
    <name>dialogs::RelatorioInconsistencias</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Chave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Espécie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descrição</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relação Inconsistências Contabilização</translation>
    </message>
    <message>
        <source>Empresa: </source>
        <translation>Empresa: </translation>
    </message>
    <message>
        <source>Período: </source>
        <translation>Período: </translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Emissão: </translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pag.: %1</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar informações técnicas</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Inserir um Título&gt;</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;Não</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Pesquisa </translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabela</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Pesquisar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaColunas</name>
    <message>
        <source>Contendo</source>
        <translation>Contendo</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Maiúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idêntico</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Pesquisar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de Pesquisa:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Conteúdo</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Erro no filtro!</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Pesquisar</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza um registro</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza um registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Ativos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inativos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Selecionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Inverter Seleção</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Largura da Página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página Inteira</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamanho Normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Fechar a janela</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir o relatório</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginação</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primeira página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Próxima página</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir para a página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir para página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Chave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Espécie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descrição</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistências Contábeis</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir o relatório</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Fechar a tela</translation>
    </message>
</context>
<context>
    <name>station</name>
    <message>
        <source>Parado</source>
        <translation>Parado</translation>
    </message>
    <message>
        <source>Aguardando iniciar o processo...</source>
        <translation>Aguardando iniciar o processo...</translation>
    </message>
    <message>
        <source>Aguardando a pesagem...</source>
        <translation>Aguardando a pesagem...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando...</source>
        <translation>ERP Disponível - Aguardando...</translation>
    </message>
    <message>
        <source>Lendo Peso...</source>
        <translation>Lendo Peso...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno Server Aplipack...</source>
        <translation>ERP Disponível - Aguardando Retorno Server Aplipack...</translation>
    </message>
    <message>
        <source>Executando Processo...</source>
        <translation>Executando Processo...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno...</source>
        <translation>ERP Disponível - Aguardando Retorno...</translation>
    </message>
    <message>
        <source>Processando Retorno...</source>
        <translation>Processando Retorno...</translation>
    </message>
    <message>
        <source>parado pelo operador</source>
        <translation>parado pelo operador</translation>
    </message>
    <message>
        <source>reinício periódico</source>
        <translation>reinício periódico</translation>
    </message>
    <message>
        <source>Banco de dados</source>
        <translation>Banco de dados</translation>
    </message>
    <message>
        <source>Impressora de etiquetas</source>
        <translation>Impressora de etiquetas</translation>
    </message>
    <message>
        <source>Leituras da linha</source>
        <translation>Leituras da linha</translation>
    </message>
</context>
<context>
    <name>ui::AberturaEstacao</name>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>Data/hora do servidor é muito diferente do computador local.</translation>
    </message>
</context>
<context>
    <name>ui::ColunasEstatistica</name>
    <message>
        <source>Turno</source>
        <translation>Turno</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Aceitas</source>
        <translation>Aceitas</translation>
    </message>
    <message>
        <source>Rejeitadas</source>
        <translation>Rejeitadas</translation>
    </message>
    <message>
        <source>Caixas/h</source>
        <translation>Caixas/h</translation>
    </message>
    <message>
        <source>Peso líq. médio (kg)</source>
        <translation>Peso líq. médio (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso total (kg)</source>
        <translation>Sobrepeso total (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso/caixa (kg)</source>
        <translation>Sobrepeso/caixa (kg)</translation>
    </message>
    <message>
        <source>Amostras</source>
        <translation>Amostras</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Outros</translation>
    </message>
</context>
<context>
    <name>ui::PainelEstado</name>
    <message>
        <source>%1 registradas, %2 rejeitadas, %3 amostras</source>
        <translation>%1 registradas, %2 rejeitadas, %3 amostras</translation>
    </message>
    <message>
        <source>Rejeitadas por código:</source>
        <translation>Rejeitadas por código:</translation>
    </message>
    <message>
        <source>Última caixa: --</source>
        <translation>Última caixa: --</translation>
    </message>
    <message>
        <source>Registrada</source>
        <translation>Registrada</translation>
    </message>
    <message>
        <source>Rejeitada</source>
        <translation>Rejeitada</translation>
    </message>
    <message>
        <source>Dia %1: %2</source>
        <translation>Dia %1: %2</translation>
    </message>
    <message>
        <source>Turno desde %1: %2</source>
        <translation>Turno desde %1: %2</translation>
    </message>
    <message>
        <source>Última parada (%1): %2</source>
        <translation>Última parada (%1): %2</translation>
    </message>
    <message>
        <source>aguardando</source>
        <translation>aguardando</translation>
    </message>
    <message>
        <source>ativo</source>
        <translation>ativo</translation>
    </message>
    <message>
        <source>com falha</source>
        <translation>com falha</translation>
    </message>
    <message>
        <source>com falha: %1</source>
        <translation>com falha: %1</translation>
    </message>
    <message>
        <source>%1 - %2 (último sinal %3)</source>
        <translation>%1 - %2 (último sinal %3)</translation>
    </message>
</context>
<context>
    <name>ui::ProducaoGridModel</name>
    <message>
        <source>Registro</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Produto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descrição</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Liquido</source>
        <translation>Peso Liquido</translation>
    </message>
    <message>
        <source>Qtd</source>
        <translation>Qtd</translation>
    </message>
    <message>
        <source>OP</source>
        <translation>OP</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Linha</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioEstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estatística por Turno</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Linha: %1    Dia de produção: %2</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rejeições por código</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Nenhuma rejeição</source>
        <translation>Nenhuma rejeição</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioListaErros</name>
    <message>
        <source>Tabela de Erros do PLC / ERP</source>
        <translation>Tabela de Erros do PLC / ERP</translation>
    </message>
    <message>
        <source>Código DataMatrix</source>
        <translation>Código DataMatrix</translation>
    </message>
    <message>
        <source>Descrição do Erro</source>
        <translation>Descrição do Erro</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>ui::TF_AutotesteLinha</name>
    <message>
        <source>Autoteste da linha</source>
        <translation>Autoteste da linha</translation>
    </message>
    <message>
        <source>Estação %1, linha %2 - %3</source>
        <translation>Estação %1, linha %2 - %3</translation>
    </message>
    <message>
        <source>Prazo por dispositivo</source>
        <translation>Prazo por dispositivo</translation>
    </message>
    <message>
        <source>&amp;Testar dispositivos</source>
        <translation>&amp;Testar dispositivos</translation>
    </message>
    <message>
        <source>Dispositivo</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Onde</source>
        <translation>Onde</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Detalhe</source>
        <translation>Detalhe</translation>
    </message>
    <message>
        <source>Sinal em</source>
        <translation>Sinal em</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Pare a estação antes do autoteste.</source>
        <translation>Pare a estação antes do autoteste.</translation>
    </message>
    <message>
        <source>Aguardando um sinal de cada dispositivo (até %1 s) ...</source>
        <translation>Aguardando um sinal de cada dispositivo (até %1 s) ...</translation>
    </message>
    <message>
        <source>Linha de produção %1 não encontrada.</source>
        <translation>Linha de produção %1 não encontrada.</translation>
    </message>
    <message>
        <source>Todos os dispositivos passaram.</source>
        <translation>Todos os dispositivos passaram.</translation>
    </message>
    <message>
        <source>%1 de %2 dispositivos falharam.</source>
        <translation>%1 de %2 dispositivos falharam.</translation>
    </message>
</context>
<context>
    <name>ui::TF_EstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estatística por Turno</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Linha: %1    Dia de produção: %2</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rejeições por código</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>ui::TF_PreviaEtiqueta</name>
    <message>
        <source>Etiqueta da caixa</source>
        <translation>Etiqueta da caixa</translation>
    </message>
    <message>
        <source>Etiqueta da caixa %1</source>
        <translation>Etiqueta da caixa %1</translation>
    </message>
    <message>
        <source>O layout gera %1 etiquetas; esta é a primeira.</source>
        <translation>O layout gera %1 etiquetas; esta é a primeira.</translation>
    </message>
</context>
<context>
    <name>ui::TF_ProducaoAutomatizada</name>
    <message>
        <source>Iniciar</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Produção Automática - Asuan</source>
        <translation>Produção Automática - Asuan</translation>
    </message>
    <message>
        <source>Produção Automática - Conexão Balança/Leitor Serial</source>
        <translation>Produção Automática - Conexão Balança/Leitor Serial</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Linha de Produção</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Data de Produção</translation>
    </message>
    <message>
        <source>Estação de Trabalho</source>
        <translation>Estação de Trabalho</translation>
    </message>
    <message>
        <source>Atualiza Informações</source>
        <translation>Atualiza Informações</translation>
    </message>
    <message>
        <source>Tabela de Erros PLC/ERP</source>
        <translation>Tabela de Erros PLC/ERP</translation>
    </message>
    <message>
        <source>Legendas:</source>
        <translation>Legendas:</translation>
    </message>
    <message>
        <source>Erros gerais</source>
        <translation>Erros gerais</translation>
    </message>
    <message>
        <source>Caixa já utilizada</source>
        <translation>Caixa já utilizada</translation>
    </message>
    <message>
        <source>Amostra</source>
        <translation>Amostra</translation>
    </message>
    <message>
        <source>- Parar Automação Asuan</source>
        <translation>- Parar Automação Asuan</translation>
    </message>
    <message>
        <source>Reiniciar Processo Automaticamente</source>
        <translation>Reiniciar Processo Automaticamente</translation>
    </message>
    <message>
        <source>Monitorar</source>
        <translation>Monitorar</translation>
    </message>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estatística por Turno</translation>
    </message>
    <message>
        <source>Captura e reprodução da balança</source>
        <translation>Captura e reprodução da balança</translation>
    </message>
    <message>
        <source>Caixa rejeitada: não tem etiqueta.</source>
        <translation>Caixa rejeitada: não tem etiqueta.</translation>
    </message>
    <message>
        <source>Autoteste dos dispositivos da linha</source>
        <translation>Autoteste dos dispositivos da linha</translation>
    </message>
</context>
<context>
    <name>ui::TF_ServicoBalanca</name>
    <message>
        <source>Balança da estação %1</source>
        <translation>Balança da estação %1</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>&amp;Capturar</source>
        <translation>&amp;Capturar</translation>
    </message>
    <message>
        <source>Captura</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Chave=Valor Chave=Valor ...</source>
        <translation>Chave=Valor Chave=Valor ...</translation>
    </message>
    <message>
        <source>&amp;Reproduzir</source>
        <translation>&amp;Reproduzir</translation>
    </message>
    <message>
        <source>Ajustes</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Pare a estação antes de capturar a balança.</source>
        <translation>Pare a estação antes de capturar a balança.</translation>
    </message>
    <message>
        <source>A estação %1 não tem balança parametrizada.</source>
        <translation>A estação %1 não tem balança parametrizada.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a balança da estação %1 (%2).</source>
        <translation>Não foi possível abrir a balança da estação %1 (%2).</translation>
    </message>
    <message>
        <source>Capturando a balança (%1) por %2 s ...</source>
        <translation>Capturando a balança (%1) por %2 s ...</translation>
    </message>
    <message>
        <source>%1 leituras, %2 bytes gravados em %3.</source>
        <translation>%1 leituras, %2 bytes gravados em %3.</translation>
    </message>
    <message>
        <source>Não foi possível ler %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
</context>
<context>
    <name>ui::WidgetOperatorMessages</name>
    <message>
        <source>Informação</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Erro</translation>
    </message>
</context>
</TS>
