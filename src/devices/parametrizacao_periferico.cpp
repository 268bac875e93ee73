/*
 * Loads one row of peripheral settings from the database into a flat record.
 * CarregarParametrosPeriferico resets the record, runs the catalog statement and, if a row comes
 * back, has preencher copy it column by column through a Linha, which does the type conversions.
 * Parity and flow control are stored as words and become enums on the way. Port setup later turns
 * these values into serial settings, so several conversions here follow what it accepts.
 */
#include "devices/parametrizacao_periferico.h"

#include "database/statement_catalog.h"
#include "devices/port_names.h"
#include "platform/db/query.h"

#include <QLocale>
#include <cmath>

namespace devices {

namespace {
// Uses the default locale's rules, which also raise accented letters: "ímpar" becomes "ÍMPAR".
QString maiusculas(const QString& texto) {
    return QLocale().toUpper(texto);
}

// Reads the current row of a query by column name. It holds only a reference, so the query must
// outlive it and stay on the same row while it is used.
class Linha {
public:
    explicit Linha(const db::Query& q)
        : q_(q) {}

    QString texto(const char* coluna) const { return campo(coluna).asString(); }
    qint32 inteiro(const char* coluna) const { return qint32(campo(coluna).asInteger()); }
    // Narrows to 16 bits: only values from -32768 to 32767 come through unchanged.
    qint16 curto(const char* coluna) const { return qint16(campo(coluna).asInteger()); }
    double real(const char* coluna) const { return campo(coluna).asFloat(); }
    // A flag column counts as set only when it is exactly 1; 0 and 2 both give false.
    bool um(const char* coluna) const { return campo(coluna).asFloat() == 1.0; }
    // Columns the record keeps as whole numbers although they are stored as decimals.
    double arredondado(const char* coluna) const { return std::nearbyint(campo(coluna).asFloat()); }

private:
    db::Field campo(const char* coluna) const {
        return q_.fieldByName(QString::fromLatin1(coluna));
    }
    const db::Query& q_;
};

// Expects the query to stand on a row; the caller checks eof first.
void preencher(const Linha& l, TParametrizacaoPeriferico& p) {
    // Tells port setup to use this record; while it is false, the settings file is read instead.
    p.Parametrizado = true;
    p.ArmazenaBuffer = l.um("ARMAZENA_BUFFER");
    p.Balanca = maiusculas(l.texto("NOME_MODELO_BALANCA"));
    p.TipoRotinaBalanca = maiusculas(l.texto("ROTINA"));
    // A stored "com3" becomes "COM3". DetectarPortaBalanca compares this name, case included, with
    // the "COMn" names it builds, so the spelling has to agree.
    p.PortaComunicacao = nomePortaDoBanco(l.texto("PORTA"));
    p.TempoEspera = l.inteiro("SLEEP");
    // Just the first character counts; an empty column stays empty.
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
    // With the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes
    // 4.
    p.VariacaoVerificacaoPeso = l.arredondado("VARIACAO_VERIFICACAO_PESO");
    // A rate outside the scale's list in port setup, such as 12345, leaves the port at the rate it
    // already has.
    p.BitsSegundos = l.inteiro("BITS_SEGUNDOS");
    p.BitsDados = l.inteiro("BITS_DADOS");
    // Kept as a decimal because 1.5 is a valid setting. Port setup takes 1 and 1.5 as such and
    // anything else, 0 included, as two stop bits.
    p.BitsParada = l.real("BITS_PARADA");
    p.Paridade = paridadeDoTexto(l.texto("PARIDADE"));
    p.ControleFluxo = controleFluxoDoTexto(l.texto("CONTROLE_FLUXO"));
    p.IntervaloPeso = l.inteiro("INTERVALO_PESO");

    p.PortaComunicacaoLeitor = nomePortaDoBanco(l.texto("PORTA_LEITOR"));
    p.TipoLeitor = l.texto("TIPO_LEITOR");
    // Start and stop strings keep their letter case, because the packet splitter compares them
    // byte for byte.
    p.StringInicioLeitor = l.texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = l.texto("STRING_FIM_LEITOR");
    // The reader's list of accepted rates is shorter than the scale's: 115200 is taken for a
    // scale, but leaves a reader's port at its present rate.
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
    // This column abbreviates the first reader's ENVIAR_FEEDBACK_LEITOR_SERIAL, so its name cannot
    // be built by adding "_2".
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
    // Rounded, unlike the other stop bit columns: 1.5 is held as 2.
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
    // The same column also fills protocoloBalancaPrix, so the two fields are equal after a load.
    p.protocoloCapturaPeso = l.curto("PROTOCOLO_CAPTURA_PESO");
    // Printer ports skip nomePortaDoBanco and keep the stored spelling.
    p.portaImpressora1 = l.texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = l.texto("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = l.texto("COMUNICACAO");
    p.balancaIP = l.texto("IP");
    // Kept wide until ConfigurarBalanca has checked the range: 70000 is refused there, where a
    // cast to 16 bits would have turned it into 4464.
    p.balancaIpPorta = l.inteiro("IP_PORTA");
    p.terminalDIF = l.curto("TERMINAL_DIF");
    // Only the value 1 lets DetectarPortaBalanca search the other ports.
    p.detectar_porta_serial = l.curto("DETECTAR_PORTA_SERIAL");
    // Handed back to the database as a parameter when a detected port is saved.
    p.id_parametro_balanca_item = l.real("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = l.real("ID_PARAMETRO_BALANCA");
}
} // namespace

// The accent matters: "IMPAR" without it ends as space parity, and so does an empty text, whereas
// a record without a row keeps ppNenhum.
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

// "NENHUM" needs no test of its own, since it shares the result of unknown and empty texts.
TControleFluxo controleFluxoDoTexto(const QString& texto) {
    const QString t = maiusculas(texto);
    if (t == u"HARDWARE")
        return cfHardware;
    if (t == u"SOFTWARE")
        return cfSoftware;
    return cfNenhum;
}

void CarregarParametrosPeriferico(db::Connection& base, qint32 empresa, const QString& estacao,
                                  qint32 item, TParametrizacaoPeriferico& parametros) {
    // Reset before the query, so that neither a missing row nor a database error leaves values of
    // an earlier load behind.
    parametros = TParametrizacaoPeriferico{};

    db::Query q(base);
    // Several default items: the oldest one, so that every start picks the same scale.
    q.setSql(database::statementSql(QStringLiteral("ParametrizacaoPeriferico")));
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresa);
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setAsInteger(item);
    q.open();
    // Just the first row is used, so the statement's order decides which item wins.
    if (!q.eof())
        preencher(Linha(q), parametros);
}

} // namespace devices
