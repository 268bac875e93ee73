<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="pt_BR">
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
