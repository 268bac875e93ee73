#include "platform/print/fila_impressao.h"

#include "platform/log_categories.h"
#include "platform/print/estado_zpl.h"
#include "platform/print/fim_trabalho.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cups/cups.h>
#include <stdexcept>

namespace platform::print {

namespace {

// The port of a raw network printer when its device URI names none.
constexpr int kPortaRaw = 9100;

QString ultimoErro() {
    return QString::fromUtf8(cupsLastErrorString());
}

// A printer's job by one Print-Job request. The library's job calls look the printer up and
// ask for its capabilities first and send the document in a second request: five round trips
// to the print system for every label, which the reading thread waits for before it answers
// the line.
class TrabalhoImpressao {
public:
    TrabalhoImpressao(const QString& impressora, const QString& titulo)
        : recurso_("/printers/" + impressora.toUtf8()) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", impressora.toUtf8().constData());
        ipp_t* pedido = ippNewRequest(IPP_OP_PRINT_JOB);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     titulo.toUtf8().constData());
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_RAW);
        aberto_ = cupsSendRequest(CUPS_HTTP_DEFAULT, pedido, recurso_.constData(),
                                  CUPS_LENGTH_VARIABLE) == HTTP_STATUS_CONTINUE;
        ippDelete(pedido);
    }
    TrabalhoImpressao(const TrabalhoImpressao&) = delete;
    TrabalhoImpressao& operator=(const TrabalhoImpressao&) = delete;

    bool escrever(const char* dados, std::size_t tamanho) {
        aberto_ = aberto_ &&
                  cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados, tamanho) == HTTP_STATUS_CONTINUE;
        return aberto_;
    }

    // The job's number, 0 when the print system refused it (cupsLastError tells why).
    int concluir() {
        // The answer is read also after a failed write: it carries the print system's reason
        // and leaves the connection ready for the next request.
        ipp_t* resposta = cupsGetResponse(CUPS_HTTP_DEFAULT, recurso_.constData());
        int trabalho = 0;
        if (resposta && ippGetStatusCode(resposta) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            if (ipp_attribute_t* id = ippFindAttribute(resposta, "job-id", IPP_TAG_INTEGER))
                trabalho = ippGetInteger(id, 0);
        }
        ippDelete(resposta);
        return aberto_ ? trabalho : 0;
    }

private:
    QByteArray recurso_;
    bool aberto_ = false;
};
} // namespace

const int FilaImpressao::kNaoImpresso = int(IPP_STATUS_ERROR_JOB_CANCELED);

FilaImpressao::FilaImpressao(PrazosImpressao prazos)
    : prazos_(prazos) {}

QString FilaImpressao::confirmar(const QString& impressora, int trabalho) {
    const QString motivo = aguardarFimDoTrabalho(impressora, trabalho, prazos_.saida);
    if (!motivo.isEmpty())
        return motivo;
    return estadoDaImpressora(impressora);
}

// A raw queue only delivers the bytes: a ZPL printer out of paper or paused takes them
// without a word, so the queue calls the job completed. The printer's own status tells.
QString FilaImpressao::estadoDaImpressora(const QString& impressora) {
    const QUrl dispositivo = dispositivoDaFila(impressora);
    if (dispositivo.scheme() != u"socket" || dispositivo.host().isEmpty())
        return {};
    const ConsultaEstadoZpl consulta = consultarEstadoZpl(
        dispositivo.host(), quint16(dispositivo.port(kPortaRaw)), prazos_.estado);
    switch (consulta.resultado) {
    case ConsultaEstadoZpl::Resultado::Respondeu: {
        const QStringList falhas = consulta.estado.falhas();
        if (falhas.isEmpty())
            return {};
        return QStringLiteral("a impressora da fila %1 informou: %2")
            .arg(impressora, falhas.join(QStringLiteral(", ")));
    }
    case ConsultaEstadoZpl::Resultado::Inacessivel:
        return QStringLiteral("fila %1: %2").arg(impressora, consulta.detalhe);
    case ConsultaEstadoZpl::Resultado::SemResposta:
        // Not every device behind a raw port speaks ZPL status; the queue's word stands.
        qCInfo(lcPrintQueue).noquote()
            << "no status from the printer of queue" << impressora
            << "after its job:" << consulta.detalhe << "- the label counts as printed";
        return {};
    }
    return {};
}

QStringList FilaImpressao::impressoras() const {
    // Only the names: the full destination list also asks the server for every attribute of
    // every printer and reads the user's option files, ten times the cost, on every label.
    ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const atributos[] = {"printer-name"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  atributos);
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    QStringList nomes;
    for (ipp_attribute_t* a = ippFindAttribute(resposta, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(resposta, "printer-name", IPP_TAG_NAME))
        nomes << QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(resposta);
    // The system's order is the destination list's: by name, without regard to case.
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomes;
}

QString FilaImpressao::impressoraPadrao() const {
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QString nome;
    if (cups_dest_t* padrao = cupsGetDest(nullptr, nullptr, n, destinos))
        nome = QString::fromUtf8(padrao->name);
    cupsFreeDests(n, destinos);
    return nome;
}

QString FilaImpressao::impressoraAtual() const {
    {
        std::lock_guard lock(mutex_);
        if (!atual_.isEmpty())
            return atual_;
    }
    return impressoraPadrao();
}

void FilaImpressao::setImpressoraAtual(const QString& nome) {
    std::lock_guard lock(mutex_);
    atual_ = nome;
}

void FilaImpressao::enviarBruto(const QString& impressora, const QByteArray& dados,
                                const QString& titulo) {
    TrabalhoImpressao trabalho(impressora, titulo);
    trabalho.escrever(dados.constData(), std::size_t(dados.size()));
    const int numero = trabalho.concluir();
    if (numero == 0)
        throw std::runtime_error(ultimoErro().toStdString());
    const QString motivo = confirmar(impressora, numero);
    if (!motivo.isEmpty())
        throw std::runtime_error(motivo.toStdString());
}

int FilaImpressao::enviarArquivo(const QString& impressora, const QString& arquivo,
                                 const QString& titulo, QString* mensagem) {
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly)) {
        if (mensagem)
            *mensagem = origem.errorString();
        return int(IPP_STATUS_ERROR_NOT_FOUND);
    }
    TrabalhoImpressao trabalho(impressora, titulo);
    char bloco[16 * 1024];
    bool lido = true;
    for (;;) {
        const qint64 n = origem.read(bloco, sizeof bloco);
        if (n < 0)
            lido = false;
        if (n <= 0 || !trabalho.escrever(bloco, std::size_t(n)))
            break;
    }
    const int numero = trabalho.concluir();
    if (numero > 0 && lido) {
        const QString motivo = confirmar(impressora, numero);
        if (motivo.isEmpty())
            return 0;
        if (mensagem)
            *mensagem = motivo;
        return kNaoImpresso;
    }
    if (numero > 0) // half a label must not come out
        cupsCancelJob2(CUPS_HTTP_DEFAULT, impressora.toUtf8().constData(), numero, 0);
    if (mensagem)
        *mensagem = lido ? ultimoErro() : origem.errorString();
    const int codigo = lido ? int(cupsLastError()) : int(IPP_STATUS_ERROR_INTERNAL);
    return codigo > int(IPP_STATUS_OK_EVENTS_COMPLETE) ? codigo : -1;
}

} // namespace platform::print
