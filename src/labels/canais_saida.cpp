/*
 * Sends label text to a printer as a raw queue job, through a port, device or file, or as a file
 * handed to the spooler. abrirCanal chooses between the first two, and its callers write and then
 * close the channel; a queue channel prints nothing until it is closed. The technical cause of a
 * failure is left in detalheFalha_, which the channels hold by reference, and registrarFalha joins
 * it to the message in motivoFalha_. EnviarImpressora, ImprimirArquivoPorta and
 * ImprimirArquivoSpool clear that detail when they start work, so an old cause does not stick to a
 * new failure.
 */
#include "labels/canais_saida.h"

#include "labels/log_categories.h"
#include "platform/os/trim.h"
#include "platform/print/fila_impressao.h"
#include "platform/print/saida_dispositivo.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <stdexcept>

namespace labels {

namespace {

const QByteArray kCrLf("\r\n");
const QString kDocumento = QStringLiteral("Spooler Document Name");

// Encodes the message as UTF-8, the encoding the catch blocks here assume when they turn what()
// back into a QString.
std::runtime_error erro(const QString& texto) {
    return std::runtime_error(texto.toStdString());
}

const QString kErroEnviar = QStringLiteral("Problemas ao enviar dados para a impressora !");
const QString kErroFechar = QStringLiteral("Problemas ao fechar a conexão com a impressora !");

QString erroAbrirPorta(const QString& destino) {
    return QStringLiteral("Problemas ao abrir a porta ") + destino +
           QStringLiteral(" da impressora !");
}

QString erroConexao(const QString& destino) {
    return QStringLiteral("Problemas ao abrir conexão com a porta ") + destino +
           QStringLiteral(" da impressora !");
}

// A port, device or file, rewritten; open, write and close share one deadline.
class CanalArquivo final : public CanalSaida {
public:
    CanalArquivo(QString caminho, std::chrono::milliseconds prazo, QString& detalhe)
        : caminho_(std::move(caminho))
        , saida_(platform::print::SaidaDispositivo::Relogio::now() + prazo)
        , detalhe_(detalhe) {}
    bool abrir() {
        try {
            saida_.abrir(caminho_);
            return true;
        } catch (const std::exception& e) {
            // The caller sees a general message; the device's own error goes to the shared detail
            // for the log and the stored reason.
            detalhe_ = QString::fromUtf8(e.what());
            return false;
        }
    }
    void escrever(const QByteArray& dados) override {
        try {
            saida_.escrever(dados);
        } catch (const std::exception& e) {
            detalhe_ = QString::fromUtf8(e.what());
            throw erro(kErroEnviar);
        }
    }
    void fechar() override {
        try {
            saida_.fechar();
        } catch (const std::exception& e) {
            detalhe_ = QString::fromUtf8(e.what());
            throw erro(kErroFechar);
        }
    }

private:
    QString caminho_;
    platform::print::SaidaDispositivo saida_;
    QString& detalhe_;
};

// The printer text device: what is written becomes one raw job on the printer when the
// device is closed.
class CanalImpressora final : public CanalSaida {
public:
    CanalImpressora(platform::print::FilaImpressao& fila, QString impressora, QString& detalhe)
        : fila_(fila)
        , impressora_(std::move(impressora))
        , detalhe_(detalhe) {}
    // Only collects bytes. Queue errors therefore appear in fechar(), and a channel dropped
    // without closing prints nothing.
    void escrever(const QByteArray& dados) override { dados_ += dados; }
    void fechar() override {
        try {
            fila_.enviarBruto(impressora_, dados_, kDocumento);
        } catch (const std::exception& e) {
            detalhe_ = QString::fromUtf8(e.what());
            qCWarning(lcLabelOutput).noquote()
                << "print queue" << impressora_ << "did not print the job:" << detalhe_;
            throw erro(kErroFechar);
        }
    }

private:
    platform::print::FilaImpressao& fila_;
    QString impressora_;
    QByteArray dados_;
    QString& detalhe_;
};

} // namespace

CanaisSaida::CanaisSaida(platform::print::FilaImpressao& fila, MensagemFn mensagem,
                         std::chrono::milliseconds prazoPorta)
    : fila_(fila)
    , mensagem_(std::move(mensagem))
    , prazoPorta_(prazoPorta) {}

void CanaisSaida::registrarFalha(const QString& motivo) {
    // The detail is added only when it says something new: "A" with detail "B" becomes "A: B",
    // while an empty detail or one already inside the message leaves "A".
    motivoFalha_ = detalheFalha_.isEmpty() || motivo.contains(detalheFalha_)
                       ? motivo
                       : motivo + QStringLiteral(": ") + detalheFalha_;
    qCWarning(lcLabelOutput).noquote() << "label not sent:" << motivoFalha_;
}

std::unique_ptr<CanalSaida> CanaisSaida::abrirCanal(const QString& destino, bool prnNaImpressora) {
    // These names are compared exactly, so "tsprn" is treated as a path. "PRN" goes to the queue
    // only when the caller asks for it, as ImprimirArquivoPorta does; for EnviarImpressora it is a
    // path as well.
    if (destino == u"TSPRN" || (prnNaImpressora && destino == u"PRN")) {
        const QString impressora = fila_.impressoraAtual();
        if (impressora.isEmpty())
            throw erro(erroAbrirPorta(destino));
        return std::make_unique<CanalImpressora>(fila_, impressora, detalheFalha_);
    }
    auto canal = std::make_unique<CanalArquivo>(destino, prazoPorta_, detalheFalha_);
    // An empty destination is refused before abrir() is tried, with the same error as a port that
    // does not open.
    if (destino.isEmpty() || !canal->abrir())
        throw erro(erroAbrirPorta(destino));
    return canal;
}

// Text that is blank after trimming is skipped without an error. Every other failure leaves as the
// connection error, whatever step raised it, including the send error thrown just below; the
// actual cause survives in the detail.
void CanaisSaida::EnviarImpressora(const QString& texto, const QString& destino) {
    if (platform::trim(texto).isEmpty())
        return;
    detalheFalha_.clear();
    try {
        if (destino.toUpper() == u"GENERIC") {
            if (!ImprimirRaw(QStringLiteral("Generic"), texto))
                throw erro(kErroEnviar);
            return;
        }
        std::unique_ptr<CanalSaida> canal = abrirCanal(destino, false);
        // The text goes out as UTF-8 with a closing CR LF. The raw route through ImprimirRaw adds
        // no line end.
        canal->escrever(texto.toUtf8() + kCrLf);
        canal->fechar();
    } catch (const std::exception&) {
        registrarFalha(erroConexao(destino));
        throw erro(erroConexao(destino));
    }
}

// Nothing escapes: each failure becomes false with its cause in detalheFalha_. The detail is not
// cleared here, which is left to the callers in this class.
bool CanaisSaida::ImprimirRaw(const QString& nome, const QString& texto) noexcept {
    try {
        const QString procurado = nome.toUpper();
        for (const QString& impressora : fila_.impressoras()) {
            // The first printer whose name contains the requested one, ignoring case, wins:
            // "Generic" matches "My GENERIC Text". It becomes the queue's current printer and
            // stays so after this job. Without a match the printer that was already current is
            // used.
            if (impressora.toUpper().contains(procurado)) {
                fila_.setImpressoraAtual(impressora);
                break;
            }
        }
        const QString atual = fila_.impressoraAtual();
        if (atual.isEmpty()) {
            detalheFalha_ = QStringLiteral("nenhuma impressora instalada para %1").arg(nome);
            qCWarning(lcLabelOutput).noquote()
                << "raw job for" << nome << "not printed: no printer";
            return false;
        }
        fila_.enviarBruto(atual, texto.toUtf8(), kDocumento);
        return true;
    } catch (const std::exception& e) {
        detalheFalha_ = QString::fromUtf8(e.what());
        qCWarning(lcLabelOutput).noquote()
            << "raw job for" << nome << "not printed:" << detalheFalha_;
    } catch (...) {
        detalheFalha_ = QStringLiteral("falha desconhecida da fila de impressão");
        qCWarning(lcLabelOutput) << "raw job for" << nome << "not printed";
    }
    return false;
}

// Returns true when something failed, not when the label was printed. Most failures pass through
// mostrar, which informs the operator and sets that result.
bool CanaisSaida::ImprimirArquivoPorta(const QString& arquivo, const QString& destino) {
    bool disparaSomErro = false;
    detalheFalha_.clear();
    auto mostrar = [&](const QString& texto) {
        // Each failure is shown, but only the first is recorded as the reason, so a close error
        // that follows a write error does not replace it.
        if (!disparaSomErro)
            registrarFalha(texto);
        mensagem_(texto, 20, true);
        disparaSomErro = true;
    };
    // A missing file counts as a failure for the caller but is only logged and recorded; no
    // operator message is raised.
    if (!QFileInfo::exists(arquivo)) {
        registrarFalha(QStringLiteral("o arquivo da etiqueta %1 não existe").arg(arquivo));
        return true;
    }

    QByteArray conteudo;
    QFile leitura(arquivo);
    const QString citado = QStringLiteral("\"") + arquivo + QStringLiteral("\"!");
    if (!leitura.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mostrar(QStringLiteral("Problemas ao acessar o arquivo de impressão ") + citado);
    } else {
        while (!leitura.atEnd()) {
            QByteArray linha = leitura.readLine();
            // An empty result alone does not prove a failure, so the file's error state is checked
            // too.
            if (linha.isEmpty() && leitura.error() != QFileDevice::NoError) {
                mostrar(QStringLiteral("Problemas ao ler o arquivo de impressão ") + citado);
                break;
            }
            // Line ends are removed and the lines joined without a separator: "AB\r\nCD\n" becomes
            // "ABCD". A port or queue channel then gets one CR LF at the very end.
            while (linha.endsWith('\n') || linha.endsWith('\r'))
                linha.chop(1);
            conteudo += linha;
        }
    }
    // An empty file sends nothing and is not an error in itself; the result is true only if
    // opening or reading failed.
    if (conteudo.isEmpty())
        return disparaSomErro;

    // Decoded with the locale's encoding and encoded back the same way for a channel, while
    // ImprimirRaw sends the text as UTF-8.
    const QString texto = QString::fromLocal8Bit(conteudo);
    if (destino.toUpper() == u"GENERIC") {
        if (!ImprimirRaw(destino, texto))
            mostrar(kErroEnviar);
        return disparaSomErro;
    }
    std::unique_ptr<CanalSaida> canal;
    try {
        canal = abrirCanal(destino, true);
    } catch (const std::exception&) {
        mostrar(erroAbrirPorta(destino));
        return disparaSomErro;
    }
    try {
        canal->escrever(texto.toLocal8Bit() + kCrLf);
    } catch (const std::exception&) {
        mostrar(kErroEnviar);
    }
    try {
        // Closing is attempted even after a failed write, and its own failure is shown as well.
        canal->fechar();
    } catch (const std::exception&) {
        mostrar(kErroFechar);
    }
    return disparaSomErro;
}

// Returns the queue's code: 0 when it accepted the file, -1 when no usable printer was found and
// nothing was submitted. An empty printer name means the current one.
int CanaisSaida::ImprimirArquivoSpool(const QString& arquivo, const QString& impressora) {
    const QString nome = impressora.isEmpty() ? fila_.impressoraAtual() : impressora;
    detalheFalha_.clear();
    // Unlike ImprimirRaw, the name must match an installed printer exactly; part of a name is not
    // enough.
    if (nome.isEmpty() || !fila_.impressoras().contains(nome)) {
        registrarFalha(QStringLiteral("Impressora Padrão não localizada !"));
        mensagem_(QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora "
                                 "Padrão Instale uma ou use impressão diretamente para porta da "
                                 "Impressora selecionando por exemplo a porta \"LPT1\"!"),
                  9, true);
        return -1;
    }
    QString detalhe;
    const int codigo = fila_.enviarArquivo(nome, arquivo, kDocumento, &detalhe);
    if (codigo == platform::print::FilaImpressao::kNaoImpresso) {
        // The queue took the job but no label came out.
        detalheFalha_ = detalhe;
        registrarFalha(QStringLiteral("Etiqueta não impressa!"));
        mensagem_(QStringLiteral("Etiqueta não impressa!\r\r") + detalhe, 9, true);
    } else if (codigo != 0) {
        // The operator sees the numeric code, while the queue's own explanation goes into the
        // recorded reason.
        detalheFalha_ = detalhe;
        registrarFalha(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!"));
        mensagem_(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!\r\r"
                                 "Código Técnico do Erro => ") +
                      QString::number(codigo),
                  9, true);
    }
    return codigo;
}

} // namespace labels
