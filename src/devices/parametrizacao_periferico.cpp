#include "devices/parametrizacao_periferico.h"

#include "devices/port_names.h"
#include "platform/db/query.h"

#include <QLocale>
#include <cmath>

namespace devices {

namespace {
// Item columns fall back to the header's column of the same name; the scale model only
// names the model, its parsing routine and the weighing-sequence defaults.
const char* const kSelecao = R"(SELECT /*ROTINASBALANCA*/
       COALESCE(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ARMAZENA_BUFFER,
       COALESCE(PBI.BITS_DADOS, P.BITS_DADOS) BITS_DADOS,
       COALESCE(PBI.BITS_PARADA, P.BITS_PARADA) BITS_PARADA,
       COALESCE(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BITS_SEGUNDOS,
       COALESCE(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) CARACTER_ESTAB,
       COALESCE(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) CARACTER_ZERADA,
       COALESCE(PBI.CASAS_DECIMAIS_ARREDONDA_PESO, P.CASAS_DECIMAIS_ARREDONDA_PESO) CASAS_DECIMAIS_ARREDONDA_PESO,
       COALESCE(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) CONTROLE_FLUXO,
       COALESCE(PBI.FIM_STRING, P.FIM_STRING) FIM_STRING,
       COALESCE(PBI.INICIO_STRING, P.INICIO_STRING) INICIO_STRING,
       COALESCE(PBI.INTERVALO_PESO, P.INTERVALO_PESO) INTERVALO_PESO,
       COALESCE(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) MASCARA_STRING_PESO,
       COALESCE(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NUMERO_DECIMAIS,
       COALESCE(PBI.PARIDADE, P.PARIDADE) PARIDADE,
       COALESCE(PBI.PORTA, P.PORTA) PORTA,
       COALESCE(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) POSICOES_ESTAB,
       COALESCE(PBI.POSICOES_PESO, P.POSICOES_PESO) POSICOES_PESO,
       COALESCE(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QUANTIDADE_VERIFICACAO_PESO,
       COALESCE(PBI.SLEEP, P.SLEEP) SLEEP,
       COALESCE(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TAMANHO_STRING,
       COALESCE(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UTILIZA_ESTABILIZACAO_BALANCA,
       COALESCE(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VARIACAO_VERIFICACAO_PESO,
       COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,
       COALESCE(B.ROTINA, 'G') ROTINA,
       P.UTILIZA_ESTABILIZACAO_BALANCAO,
       P.PORTA_LEITOR,
       P.TIPO_LEITOR,
       P.STRING_INICIO_LEITOR,
       P.STRING_FIM_LEITOR,
       P.BITS_SEGUNDOS_LEITOR,
       P.BITS_DADOS_LEITOR,
       P.BITS_PARADA_LEITOR,
       P.PARIDADE_LEITOR,
       P.CONTROLE_FLUXO_LEITOR,
       P.ENVIAR_FEEDBACK_LEITOR_SERIAL,
       COALESCE(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FORMA_ENVIO_PESO,
       COALESCE(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) POSICAO_INICIO_SEQ_PESAGEM,
       COALESCE(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TAMANHO_SEQ_PESAGEM,
       P.ATIVA_LEITOR_2,
       P.PORTA_LEITOR_2,
       P.TIPO_LEITOR_2,
       P.STRING_INICIO_LEITOR_2,
       P.STRING_FIM_LEITOR_2,
       P.BITS_SEGUNDOS_LEITOR_2,
       P.BITS_DADOS_LEITOR_2,
       P.BITS_PARADA_LEITOR_2,
       P.PARIDADE_LEITOR_2,
       P.CONTROLE_FLUXO_LEITOR_2,
       P.TAMANHO_STRING_LEITOR_2,
       P.ENV_FEEDBACK_LEITOR_SERIAL_2,
       P.PORTA_LEITOR_PH,
       P.TIPO_LEITOR_PH,
       P.BITS_SEGUNDOS_LEITOR_PH,
       P.BITS_DADOS_LEITOR_PH,
       P.BITS_PARADA_LEITOR_PH,
       P.PARIDADE_LEITOR_PH,
       P.CONTROLE_FLUXO_LEITOR_PH,
       P.UTILIZA_LEITOR_PH,
       P.STRING_INICIO_LEITOR_PH,
       P.STRING_FIM_LEITOR_PH,
       P.TAMANHO_MEDICAO_PH,
       P.POSICAO_INICIO_MEDICAO_PH,
       P.NUMERO_DECIMAIS_MEDICAO_PH,
       P.USA_SPOOL_IMPRESSAO_ETIQUETA,
       P.TERMINAL_SEM_PORTA_SERIAL,
       P.UTILIZA_RFID,
       P.EQUIP_CLAS_UTILIZA,
       P.EQUIP_CLAS_CONFIRMACAO_AUTO,
       P.EQUIP_CLAS_CARC_INI_STR,
       P.EQUIP_CLAS_CARC_FIM_STR,
       P.EQUIP_CLAS_PORTA,
       P.EQUIP_CLAS_BITS_SEGUNDOS,
       P.EQUIP_CLAS_BITS_DADOS,
       P.EQUIP_CLAS_BITS_PARADA,
       P.EQUIP_CLAS_PARIDADE,
       P.EQUIP_CLAS_CONTROLE_FLUXO,
       P.EQUIP_CLAS_INICIO_TOUCINHO,
       P.EQUIP_CLAS_TAMANHO_TOUCINHO,
       P.EQUIP_CLAS_INICIO_LOMBO,
       P.EQUIP_CLAS_TAMANHO_LOMBO,
       P.EQUIP_CLAS_INICIO_PCM,
       P.EQUIP_CLAS_TAMANHO_PCM,
       PBI.COMANDO_LEITURA_BALANCA,
       PBI.PROTOCOLO_CAPTURA_PESO,
       P.TROCAR_PROD_BALANCA_ZERADA,
       P.PORTA_IMPRESSORA_1,
       P.PORTA_IMPRESSORA_2,
       PBI.COMUNICACAO,
       PBI.IP,
       PBI.IP_PORTA,
       P.TERMINAL_DIF,
       PBI.DETECTAR_PORTA_SERIAL,
       COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,
       PBI.ID_PARAMETRO_BALANCA_ITEM,
       P.ID_PARAMETRO_BALANCA
  FROM NORVA_PCP.PARAMETRO_BALANCA P
  LEFT JOIN NORVA_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA
  LEFT JOIN NORVA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA
 WHERE P.ESTACAO                  = :NOME_ESTACAO
   AND P.CODIGO_EMPRESA           = :CODIGO_EMPRESA
)";
const char* const kItemEscolhido = " AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA";
// Item 0 picks the default scale; a header without items counts as its own default.
const char* const kItemPadrao = " AND COALESCE(PBI.PADRAO, 1)       = 1\n"
                                " AND :ITEM_BALANCA = :ITEM_BALANCA";

QString maiusculas(const QString& texto) {
    return QLocale().toUpper(texto);
}

class Linha {
public:
    explicit Linha(const db::Query& q)
        : q_(q) {}

    QString texto(const char* coluna) const { return campo(coluna).asString(); }
    qint32 inteiro(const char* coluna) const { return qint32(campo(coluna).asInteger()); }
    qint16 curto(const char* coluna) const { return qint16(campo(coluna).asInteger()); }
    double real(const char* coluna) const { return campo(coluna).asFloat(); }
    bool um(const char* coluna) const { return campo(coluna).asFloat() == 1.0; }
    // Columns the record keeps as whole numbers although they are stored as decimals.
    double arredondado(const char* coluna) const { return std::nearbyint(campo(coluna).asFloat()); }

private:
    db::Field campo(const char* coluna) const {
        return q_.fieldByName(QString::fromLatin1(coluna));
    }
    const db::Query& q_;
};

void preencher(const Linha& l, TParametrizacaoPeriferico& p) {
    p.Parametrizado = true;
    p.ArmazenaBuffer = l.um("ARMAZENA_BUFFER");
    p.Balanca = maiusculas(l.texto("NOME_MODELO_BALANCA"));
    p.TipoRotinaBalanca = maiusculas(l.texto("ROTINA"));
    p.PortaComunicacao = nomePortaDoBanco(l.texto("PORTA"));
    p.TempoEspera = l.inteiro("SLEEP");
    p.CaracterEstab = l.texto("CARACTER_ESTAB").left(1);
    p.CaracterOsc = l.texto("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = l.texto("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = l.inteiro("TAMANHO_BUFFER");
    p.TamanhoString = l.inteiro("TAMANHO_STRING");
    p.NumeroDecimais = l.inteiro("NUMERO_DECIMAIS");
    p.CaracterInicio = l.inteiro("INICIO_STRING");
    p.CaracterFim = l.inteiro("FIM_STRING");
    p.PosicoesInicioPeso = l.inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = l.inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = l.inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = l.arredondado("VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = l.inteiro("BITS_SEGUNDOS");
    p.BitsDados = l.inteiro("BITS_DADOS");
    p.BitsParada = l.real("BITS_PARADA");
    p.Paridade = paridadeDoTexto(l.texto("PARIDADE"));
    p.ControleFluxo = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO"));
    p.IntervaloPeso = l.inteiro("INTERVALO_PESO");

    p.PortaComunicacaoLeitor = nomePortaDoBanco(l.texto("PORTA_LEITOR"));
    p.TipoLeitor = l.texto("TIPO_LEITOR");
    p.StringInicioLeitor = l.texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = l.texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = l.inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = l.inteiro("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = l.real("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = paridadeDoTexto(l.texto("PARIDADE_LEITOR"));
    p.ControleFluxoLeitor = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR"));
    p.EnviarFeedBackLeitorSerial = l.inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");

    p.FormaEnvioPeso = l.inteiro("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = l.inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = l.inteiro("TAMANHO_SEQ_PESAGEM");

    p.AtivaLeitor2 = l.inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = nomePortaDoBanco(l.texto("PORTA_LEITOR_2"));
    p.TipoLeitor2 = l.texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = l.texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = l.texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = l.inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = l.inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = l.real("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = paridadeDoTexto(l.texto("PARIDADE_LEITOR_2"));
    p.ControleFluxoLeitor2 = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR_2"));
    p.EnviarFeedBackLeitorSerial2 = l.inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    p.PortaComunicacaoLeitorPH = nomePortaDoBanco(l.texto("PORTA_LEITOR_PH"));
    p.TipoLeitorPH = l.texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = l.inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = l.inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = l.real("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = paridadeDoTexto(l.texto("PARIDADE_LEITOR_PH"));
    p.ControleFluxoLeitorPH = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO_LEITOR_PH"));
    p.TerminalPossuiLeitorPH = l.inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = l.texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = l.texto("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = l.inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = l.inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = l.inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    p.UsaSpoolImpressaoEtiqueta = l.um("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = l.inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = l.inteiro("UTILIZA_RFID");

    p.EquipClasConfirmacaoAuto = l.um("EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = l.texto("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = l.texto("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = nomePortaDoBanco(l.texto("EQUIP_CLAS_PORTA"));
    p.EquipClasBitsSegundos = l.inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = l.inteiro("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = l.arredondado("EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = paridadeDoTexto(l.texto("EQUIP_CLAS_PARIDADE"));
    p.EquipClasControleFluxo = controleFluxoDoTexto(l.texto("EQUIP_CLAS_CONTROLE_FLUXO"));
    p.PosicaoInicialToucinho = l.curto("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = l.curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = l.curto("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = l.curto("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = l.curto("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = l.curto("EQUIP_CLAS_TAMANHO_PCM");

    p.ComandoLeituraPrix = l.curto("COMANDO_LEITURA_BALANCA");
    p.protocoloBalancaPrix = l.curto("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = l.curto("TROCAR_PROD_BALANCA_ZERADA");
    p.protocoloCapturaPeso = l.curto("PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = l.texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = l.texto("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = l.texto("COMUNICACAO");
    p.balancaIP = l.texto("IP");
    p.balancaIpPorta = l.inteiro("IP_PORTA");
    p.terminalDIF = l.curto("TERMINAL_DIF");
    p.detectar_porta_serial = l.curto("DETECTAR_PORTA_SERIAL");
    p.id_parametro_balanca_item = l.real("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = l.real("ID_PARAMETRO_BALANCA");
}
} // namespace

TParidadePeriferico paridadeDoTexto(const QString& texto) {
    const QString t = maiusculas(texto);
    if (t == u"NENHUM")
        return ppNenhum;
    if (t == u"PAR")
        return ppPar;
    if (t == u"ÍMPAR")
        return ppImpar;
    if (t == u"MARCA")
        return ppMarca;
    return ppEspaco;
}

TControleFluxo controleFluxoDoTexto(const QString& texto) {
    const QString t = maiusculas(texto);
    if (t == u"HARDWARE")
        return cfHardware;
    if (t == u"SOFTWARE")
        return cfSoftware;
    return cfNenhum;
}

void CarregarParametrosPeriferico(qint32 empresa, const QString& estacao, qint32 item,
                                  TParametrizacaoPeriferico& parametros) {
    parametros = TParametrizacaoPeriferico{};

    db::Query q(QString(db::kBaseSuite));
    // Several default items: the oldest one, so that every start picks the same scale.
    q.setSql(QString::fromUtf8(kSelecao) +
             QString::fromLatin1(item != 0 ? kItemEscolhido : kItemPadrao) +
             QStringLiteral("\n ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM"));
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresa);
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setAsInteger(item);
    q.open();
    if (!q.eof())
        preencher(Linha(q), parametros);
}

} // namespace devices
