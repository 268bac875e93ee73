<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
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
