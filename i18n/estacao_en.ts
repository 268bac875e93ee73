<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>dialogs::RelatorioInconsistencias</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>Empresa: </source>
        <translation>Company: </translation>
    </message>
    <message>
        <source>Período: </source>
        <translation>Period: </translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Issued: </translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a title&gt;</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaColunas</name>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lowe&amp;r case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;.</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal size</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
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
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>station</name>
    <message>
        <source>Parado</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Aguardando iniciar o processo...</source>
        <translation>Waiting for the process to start...</translation>
    </message>
    <message>
        <source>Aguardando a pesagem...</source>
        <translation>Waiting for the weighing...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando...</source>
        <translation>ERP available - Waiting...</translation>
    </message>
    <message>
        <source>Lendo Peso...</source>
        <translation>Reading weight...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno Server Aplipack...</source>
        <translation>ERP available - Waiting for the Aplipack server...</translation>
    </message>
    <message>
        <source>Executando Processo...</source>
        <translation>Running process...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno...</source>
        <translation>ERP available - Waiting for an answer...</translation>
    </message>
    <message>
        <source>Processando Retorno...</source>
        <translation>Processing the answer...</translation>
    </message>
    <message>
        <source>parado pelo operador</source>
        <translation>stopped by the operator</translation>
    </message>
    <message>
        <source>reinício periódico</source>
        <translation>periodic restart</translation>
    </message>
    <message>
        <source>Banco de dados</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Impressora de etiquetas</source>
        <translation>Label printer</translation>
    </message>
    <message>
        <source>Leituras da linha</source>
        <translation>Line readings</translation>
    </message>
</context>
<context>
    <name>ui::AberturaEstacao</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time differs too much from this computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>ui::ColunasEstatistica</name>
    <message>
        <source>Turno</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Aceitas</source>
        <translation>Accepted</translation>
    </message>
    <message>
        <source>Rejeitadas</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Caixas/h</source>
        <translation>Boxes/h</translation>
    </message>
    <message>
        <source>Peso líq. médio (kg)</source>
        <translation>Avg. net weight (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso total (kg)</source>
        <translation>Total giveaway (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso/caixa (kg)</source>
        <translation>Giveaway/box (kg)</translation>
    </message>
    <message>
        <source>Amostras</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>ui::PainelEstado</name>
    <message>
        <source>%1 registradas, %2 rejeitadas, %3 amostras</source>
        <translation>%1 booked, %2 rejected, %3 samples</translation>
    </message>
    <message>
        <source>Rejeitadas por código:</source>
        <translation>Rejected by code:</translation>
    </message>
    <message>
        <source>Última caixa: --</source>
        <translation>Last box: --</translation>
    </message>
    <message>
        <source>Registrada</source>
        <translation>Booked</translation>
    </message>
    <message>
        <source>Rejeitada</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Dia %1: %2</source>
        <translation>Day %1: %2</translation>
    </message>
    <message>
        <source>Turno desde %1: %2</source>
        <translation>Shift since %1: %2</translation>
    </message>
    <message>
        <source>Última parada (%1): %2</source>
        <translation>Last stop (%1): %2</translation>
    </message>
    <message>
        <source>aguardando</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>ativo</source>
        <translation>up</translation>
    </message>
    <message>
        <source>com falha</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>com falha: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>%1 - %2 (último sinal %3)</source>
        <translation>%1 - %2 (last sign of life %3)</translation>
    </message>
</context>
<context>
    <name>ui::ProducaoGridModel</name>
    <message>
        <source>Registro</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Peso Liquido</source>
        <translation>Net weight</translation>
    </message>
    <message>
        <source>Qtd</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>OP</source>
        <translation>PO</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioEstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Statistics per shift</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Line: %1    Production day: %2</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rejections by code</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Nenhuma rejeição</source>
        <translation>No rejections</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioListaErros</name>
    <message>
        <source>Tabela de Erros do PLC / ERP</source>
        <translation>PLC / ERP error table</translation>
    </message>
    <message>
        <source>Código DataMatrix</source>
        <translation>DataMatrix code</translation>
    </message>
    <message>
        <source>Descrição do Erro</source>
        <translation>Error description</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ui::TF_AutotesteLinha</name>
    <message>
        <source>Autoteste da linha</source>
        <translation>Line self-test</translation>
    </message>
    <message>
        <source>Estação %1, linha %2 - %3</source>
        <translation>Station %1, line %2 - %3</translation>
    </message>
    <message>
        <source>Prazo por dispositivo</source>
        <translation>Time limit per device</translation>
    </message>
    <message>
        <source>&amp;Testar dispositivos</source>
        <translation>&amp;Test devices</translation>
    </message>
    <message>
        <source>Dispositivo</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Onde</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Detalhe</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Sinal em</source>
        <translation>Signal after</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pare a estação antes do autoteste.</source>
        <translation>Stop the station before the self-test.</translation>
    </message>
    <message>
        <source>Aguardando um sinal de cada dispositivo (até %1 s) ...</source>
        <translation>Waiting for a signal from each device (up to %1 s) ...</translation>
    </message>
    <message>
        <source>Linha de produção %1 não encontrada.</source>
        <translation>Production line %1 not found.</translation>
    </message>
    <message>
        <source>Todos os dispositivos passaram.</source>
        <translation>All devices passed.</translation>
    </message>
    <message>
        <source>%1 de %2 dispositivos falharam.</source>
        <translation>%1 of %2 devices failed.</translation>
    </message>
</context>
<context>
    <name>ui::TF_EstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Statistics per shift</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Line: %1    Production day: %2</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rejections by code</translation>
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
        <translation>Box label</translation>
    </message>
    <message>
        <source>Etiqueta da caixa %1</source>
        <translation>Box label %1</translation>
    </message>
    <message>
        <source>O layout gera %1 etiquetas; esta é a primeira.</source>
        <translation>The layout makes %1 labels; this is the first.</translation>
    </message>
</context>
<context>
    <name>ui::TF_ProducaoAutomatizada</name>
    <message>
        <source>Iniciar</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Produção Automática - Asuan</source>
        <translation>Automatic production - Asuan</translation>
    </message>
    <message>
        <source>Produção Automática - Conexão Balança/Leitor Serial</source>
        <translation>Automatic production - Scale/Serial reader connection</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Production line</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Production date</translation>
    </message>
    <message>
        <source>Estação de Trabalho</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>Atualiza Informações</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Tabela de Erros PLC/ERP</source>
        <translation>PLC/ERP error table</translation>
    </message>
    <message>
        <source>Legendas:</source>
        <translation>Legend:</translation>
    </message>
    <message>
        <source>Erros gerais</source>
        <translation>General errors</translation>
    </message>
    <message>
        <source>Caixa já utilizada</source>
        <translation>Box already used</translation>
    </message>
    <message>
        <source>Amostra</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>- Parar Automação Asuan</source>
        <translation>- Stop Asuan automation</translation>
    </message>
    <message>
        <source>Reiniciar Processo Automaticamente</source>
        <translation>Restart the process automatically</translation>
    </message>
    <message>
        <source>Monitorar</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Estatística por Turno</source>
        <translation>Statistics per shift</translation>
    </message>
    <message>
        <source>Captura e reprodução da balança</source>
        <translation>Scale capture and replay</translation>
    </message>
    <message>
        <source>Caixa rejeitada: não tem etiqueta.</source>
        <translation>Rejected box: it has no label.</translation>
    </message>
    <message>
        <source>Autoteste dos dispositivos da linha</source>
        <translation>Self-test of the line&apos;s devices</translation>
    </message>
</context>
<context>
    <name>ui::TF_ServicoBalanca</name>
    <message>
        <source>Balança da estação %1</source>
        <translation>Scale of station %1</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>&amp;Capturar</source>
        <translation>&amp;Capture</translation>
    </message>
    <message>
        <source>Captura</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Chave=Valor Chave=Valor ...</source>
        <translation>Key=Value Key=Value ...</translation>
    </message>
    <message>
        <source>&amp;Reproduzir</source>
        <translation>&amp;Replay</translation>
    </message>
    <message>
        <source>Ajustes</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pare a estação antes de capturar a balança.</source>
        <translation>Stop the station before capturing the scale.</translation>
    </message>
    <message>
        <source>A estação %1 não tem balança parametrizada.</source>
        <translation>Station %1 has no scale configured.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a balança da estação %1 (%2).</source>
        <translation>Could not open the scale of station %1 (%2).</translation>
    </message>
    <message>
        <source>Capturando a balança (%1) por %2 s ...</source>
        <translation>Capturing the scale (%1) for %2 s ...</translation>
    </message>
    <message>
        <source>%1 leituras, %2 bytes gravados em %3.</source>
        <translation>%1 readings, %2 bytes written to %3.</translation>
    </message>
    <message>
        <source>Não foi possível ler %1: %2</source>
        <translation>Could not read %1: %2</translation>
    </message>
</context>
<context>
    <name>ui::WidgetOperatorMessages</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
