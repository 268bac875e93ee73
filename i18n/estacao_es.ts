<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>dialogs::RelatorioInconsistencias</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de inconsistencias contables</translation>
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
        <translation>Emisión: </translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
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
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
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
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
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
        <translation>Localiza un registro</translation>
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
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;.</translation>
    </message>
</context>
<context>
    <name>dialogs::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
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
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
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
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>station</name>
    <message>
        <source>Parado</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Aguardando iniciar o processo...</source>
        <translation>Esperando iniciar el proceso...</translation>
    </message>
    <message>
        <source>Aguardando a pesagem...</source>
        <translation>Esperando el pesaje...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando...</source>
        <translation>ERP disponible - Esperando...</translation>
    </message>
    <message>
        <source>Lendo Peso...</source>
        <translation>Leyendo peso...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno Server Aplipack...</source>
        <translation>ERP disponible - Esperando respuesta del servidor Aplipack...</translation>
    </message>
    <message>
        <source>Executando Processo...</source>
        <translation>Ejecutando proceso...</translation>
    </message>
    <message>
        <source>ERP Disponível - Aguardando Retorno...</source>
        <translation>ERP disponible - Esperando respuesta...</translation>
    </message>
    <message>
        <source>Processando Retorno...</source>
        <translation>Procesando respuesta...</translation>
    </message>
    <message>
        <source>parado pelo operador</source>
        <translation>detenido por el operador</translation>
    </message>
    <message>
        <source>reinício periódico</source>
        <translation>reinicio periódico</translation>
    </message>
    <message>
        <source>Banco de dados</source>
        <translation>Base de datos</translation>
    </message>
    <message>
        <source>Impressora de etiquetas</source>
        <translation>Impresora de etiquetas</translation>
    </message>
    <message>
        <source>Leituras da linha</source>
        <translation>Lecturas de la línea</translation>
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
        <translation>La fecha/hora del servidor es muy distinta de la del ordenador local.</translation>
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
        <translation>Aceptadas</translation>
    </message>
    <message>
        <source>Rejeitadas</source>
        <translation>Rechazadas</translation>
    </message>
    <message>
        <source>Caixas/h</source>
        <translation>Cajas/h</translation>
    </message>
    <message>
        <source>Peso líq. médio (kg)</source>
        <translation>Peso neto medio (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso total (kg)</source>
        <translation>Sobrepeso total (kg)</translation>
    </message>
    <message>
        <source>Sobrepeso/caixa (kg)</source>
        <translation>Sobrepeso/caja (kg)</translation>
    </message>
    <message>
        <source>Amostras</source>
        <translation>Muestras</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Otros</translation>
    </message>
</context>
<context>
    <name>ui::PainelEstado</name>
    <message>
        <source>%1 registradas, %2 rejeitadas, %3 amostras</source>
        <translation>%1 registradas, %2 rechazadas, %3 muestras</translation>
    </message>
    <message>
        <source>Rejeitadas por código:</source>
        <translation>Rechazadas por código:</translation>
    </message>
    <message>
        <source>Última caixa: --</source>
        <translation>Última caja: --</translation>
    </message>
    <message>
        <source>Registrada</source>
        <translation>Registrada</translation>
    </message>
    <message>
        <source>Rejeitada</source>
        <translation>Rechazada</translation>
    </message>
    <message>
        <source>Dia %1: %2</source>
        <translation>Día %1: %2</translation>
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
        <translation>esperando</translation>
    </message>
    <message>
        <source>ativo</source>
        <translation>activo</translation>
    </message>
    <message>
        <source>com falha</source>
        <translation>con falla</translation>
    </message>
    <message>
        <source>com falha: %1</source>
        <translation>con falla: %1</translation>
    </message>
    <message>
        <source>%1 - %2 (último sinal %3)</source>
        <translation>%1 - %2 (última señal %3)</translation>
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
        <translation>Serie</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Liquido</source>
        <translation>Peso neto</translation>
    </message>
    <message>
        <source>Qtd</source>
        <translation>Cant.</translation>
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
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioEstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estadística por turno</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Línea: %1    Día de producción: %2</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rechazos por código</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Nenhuma rejeição</source>
        <translation>Ningún rechazo</translation>
    </message>
</context>
<context>
    <name>ui::RelatorioListaErros</name>
    <message>
        <source>Tabela de Erros do PLC / ERP</source>
        <translation>Tabla de errores del PLC / ERP</translation>
    </message>
    <message>
        <source>Código DataMatrix</source>
        <translation>Código DataMatrix</translation>
    </message>
    <message>
        <source>Descrição do Erro</source>
        <translation>Descripción del error</translation>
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
        <translation>Autoprueba de la línea</translation>
    </message>
    <message>
        <source>Estação %1, linha %2 - %3</source>
        <translation>Estación %1, línea %2 - %3</translation>
    </message>
    <message>
        <source>Prazo por dispositivo</source>
        <translation>Plazo por dispositivo</translation>
    </message>
    <message>
        <source>&amp;Testar dispositivos</source>
        <translation>&amp;Probar dispositivos</translation>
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
        <translation>Dónde</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Detalhe</source>
        <translation>Detalle</translation>
    </message>
    <message>
        <source>Sinal em</source>
        <translation>Señal en</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Pare a estação antes do autoteste.</source>
        <translation>Detenga la estación antes de la autoprueba.</translation>
    </message>
    <message>
        <source>Aguardando um sinal de cada dispositivo (até %1 s) ...</source>
        <translation>Esperando una señal de cada dispositivo (hasta %1 s) ...</translation>
    </message>
    <message>
        <source>Linha de produção %1 não encontrada.</source>
        <translation>Línea de producción %1 no encontrada.</translation>
    </message>
    <message>
        <source>Todos os dispositivos passaram.</source>
        <translation>Todos los dispositivos pasaron.</translation>
    </message>
    <message>
        <source>%1 de %2 dispositivos falharam.</source>
        <translation>Fallaron %1 de %2 dispositivos.</translation>
    </message>
</context>
<context>
    <name>ui::TF_EstatisticaTurno</name>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estadística por turno</translation>
    </message>
    <message>
        <source>Linha: %1    Dia de produção: %2</source>
        <translation>Línea: %1    Día de producción: %2</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Rejeições por código</source>
        <translation>Rechazos por código</translation>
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
        <translation>Etiqueta de la caja</translation>
    </message>
    <message>
        <source>Etiqueta da caixa %1</source>
        <translation>Etiqueta de la caja %1</translation>
    </message>
    <message>
        <source>O layout gera %1 etiquetas; esta é a primeira.</source>
        <translation>El diseño genera %1 etiquetas; esta es la primera.</translation>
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
        <translation>Detener</translation>
    </message>
    <message>
        <source>Produção Automática - Asuan</source>
        <translation>Producción automática - Asuan</translation>
    </message>
    <message>
        <source>Produção Automática - Conexão Balança/Leitor Serial</source>
        <translation>Producción automática - Conexión balanza/lector serie</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Línea de producción</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Fecha de producción</translation>
    </message>
    <message>
        <source>Estação de Trabalho</source>
        <translation>Estación de trabajo</translation>
    </message>
    <message>
        <source>Atualiza Informações</source>
        <translation>Actualizar información</translation>
    </message>
    <message>
        <source>Tabela de Erros PLC/ERP</source>
        <translation>Tabla de errores PLC/ERP</translation>
    </message>
    <message>
        <source>Legendas:</source>
        <translation>Leyendas:</translation>
    </message>
    <message>
        <source>Erros gerais</source>
        <translation>Errores generales</translation>
    </message>
    <message>
        <source>Caixa já utilizada</source>
        <translation>Caja ya utilizada</translation>
    </message>
    <message>
        <source>Amostra</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>- Parar Automação Asuan</source>
        <translation>- Detener automatización Asuan</translation>
    </message>
    <message>
        <source>Reiniciar Processo Automaticamente</source>
        <translation>Reiniciar proceso automáticamente</translation>
    </message>
    <message>
        <source>Monitorar</source>
        <translation>Monitorear</translation>
    </message>
    <message>
        <source>Estatística por Turno</source>
        <translation>Estadística por turno</translation>
    </message>
    <message>
        <source>Captura e reprodução da balança</source>
        <translation>Captura y reproducción de la balanza</translation>
    </message>
    <message>
        <source>Caixa rejeitada: não tem etiqueta.</source>
        <translation>Caja rechazada: no tiene etiqueta.</translation>
    </message>
    <message>
        <source>Autoteste dos dispositivos da linha</source>
        <translation>Autoprueba de los dispositivos de la línea</translation>
    </message>
</context>
<context>
    <name>ui::TF_ServicoBalanca</name>
    <message>
        <source>Balança da estação %1</source>
        <translation>Balanza de la estación %1</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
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
        <translation>Clave=Valor Clave=Valor ...</translation>
    </message>
    <message>
        <source>&amp;Reproduzir</source>
        <translation>&amp;Reproducir</translation>
    </message>
    <message>
        <source>Ajustes</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Pare a estação antes de capturar a balança.</source>
        <translation>Detenga la estación antes de capturar la balanza.</translation>
    </message>
    <message>
        <source>A estação %1 não tem balança parametrizada.</source>
        <translation>La estación %1 no tiene balanza configurada.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a balança da estação %1 (%2).</source>
        <translation>No se pudo abrir la balanza de la estación %1 (%2).</translation>
    </message>
    <message>
        <source>Capturando a balança (%1) por %2 s ...</source>
        <translation>Capturando la balanza (%1) durante %2 s ...</translation>
    </message>
    <message>
        <source>%1 leituras, %2 bytes gravados em %3.</source>
        <translation>%1 lecturas, %2 bytes grabados en %3.</translation>
    </message>
    <message>
        <source>Não foi possível ler %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
</context>
<context>
    <name>ui::WidgetOperatorMessages</name>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
