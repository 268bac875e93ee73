/*
 * Follows a print job by polling the local print system over IPP, and looks up the device behind a
 * queue. Each poll takes a fresh snapshot of the job, and the waiting loop turns it into an empty
 * string for a completed job, a sentence with the reason for a failed one, or another round. A job
 * that has stopped or outlived its limit is cancelled before the loop returns. The device lookup
 * is a single request, independent of the job.
 */
#include "platform/print/fim_trabalho.h"

#include <QStringList>
#include <algorithm>
#include <cups/cups.h>
#include <thread>

namespace platform::print {

namespace {

using namespace std::chrono_literals;

struct EstadoTrabalho {
    ipp_jstate_t estado = IPP_JSTATE_PENDING;
    QString motivos;
    QString mensagem;
    // Tells a state taken from an answer from the default above, which reads as pending even when
    // the request failed.
    bool lido = false;
};

EstadoTrabalho lerEstado(int trabalho) {
    char uri[HTTP_MAX_URI];
    // The job is addressed by its number alone, so the queue's name is not needed to read its
    // state.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", trabalho);
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const atributos[] = {"job-state", "job-state-reasons",
                                            "job-printer-state-message"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  atributos);
    // cupsDoRequest frees the request, so only the answer is deleted here. Without an answer the
    // searches below find nothing and the defaults stand, with lido false.
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    EstadoTrabalho e;
    if (ipp_attribute_t* a = ippFindAttribute(resposta, "job-state", IPP_TAG_ENUM)) {
        e.estado = ipp_jstate_t(ippGetInteger(a, 0));
        e.lido = true;
    }
    // This attribute can hold several values, so they are all gathered, while the state and the
    // message are read from their first value.
    if (ipp_attribute_t* a = ippFindAttribute(resposta, "job-state-reasons", IPP_TAG_KEYWORD)) {
        QStringList motivos;
        for (int i = 0; i < ippGetCount(a); ++i)
            motivos << QString::fromUtf8(ippGetString(a, i, nullptr));
        e.motivos = motivos.join(u',');
    }
    if (ipp_attribute_t* a = ippFindAttribute(resposta, "job-printer-state-message", IPP_TAG_TEXT))
        e.mensagem = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(resposta);
    return e;
}

QString nomeDoEstado(ipp_jstate_t estado) {
    switch (estado) {
    case IPP_JSTATE_PENDING:
        return QStringLiteral("pendente");
    case IPP_JSTATE_HELD:
        return QStringLiteral("retido");
    case IPP_JSTATE_PROCESSING:
        return QStringLiteral("em processamento");
    case IPP_JSTATE_STOPPED:
        return QStringLiteral("parado");
    case IPP_JSTATE_CANCELED:
        return QStringLiteral("cancelado");
    case IPP_JSTATE_ABORTED:
        return QStringLiteral("abortado");
    case IPP_JSTATE_COMPLETED:
        return QStringLiteral("concluído");
    }
    // Reached by a value outside the named states, which is then shown as its number.
    return QString::number(int(estado));
}

// The text starts with a blank so that callers can append it directly: reasons "a,b" and message
// "c" give " (a,b; c)", and with neither the result is empty.
QString detalhes(const EstadoTrabalho& e) {
    QStringList partes;
    if (!e.motivos.isEmpty())
        partes << e.motivos;
    if (!e.mensagem.isEmpty())
        partes << e.mensagem;
    return partes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(partes.join(u"; "));
}

} // namespace

QString aguardarFimDoTrabalho(const QString& impressora, int trabalho,
                              std::chrono::milliseconds prazo) {
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto limite = std::chrono::steady_clock::now() + prazo;
    auto passo = 10ms;
    EstadoTrabalho e;
    for (;;) {
        e = lerEstado(trabalho);
        // A state that could not be read matches none of the end states, so a failed request is
        // tried again until the limit instead of failing the label at once.
        if (e.lido && e.estado == IPP_JSTATE_COMPLETED)
            return {};
        const QString descricao =
            QStringLiteral("o trabalho %1 da fila %2").arg(trabalho).arg(impressora);
        if (e.lido && (e.estado == IPP_JSTATE_CANCELED || e.estado == IPP_JSTATE_ABORTED))
            return descricao + QStringLiteral(" foi ") + nomeDoEstado(e.estado) + detalhes(e);
        if (e.lido && e.estado == IPP_JSTATE_STOPPED) {
            // The final 0 asks for a cancel without purging the job.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, impressora.toUtf8().constData(), trabalho, 0);
            return descricao + QStringLiteral(" parou") + detalhes(e) +
                   QStringLiteral(" e foi cancelado");
        }
        const auto agora = std::chrono::steady_clock::now();
        // The limit is checked after the state is read, so even a limit of zero gets one reading,
        // and a job that finished during the last sleep still counts as completed.
        if (agora >= limite) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, impressora.toUtf8().constData(), trabalho, 0);
            const QString estado = e.lido ? nomeDoEstado(e.estado)
                                          : QStringLiteral("desconhecido: ") +
                                                QString::fromUtf8(cupsLastErrorString());
            return descricao +
                   QStringLiteral(" não terminou em %1 ms (estado %2%3) e foi cancelado")
                       .arg(prazo.count())
                       .arg(estado, detalhes(e));
        }
        // Labels leave in a fraction of a second; a queue that waits for a printer is
        // asked less often.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(passo, limite - agora));
        // The pauses run 10, 20, 40, 80, 160 and then 200 ms, each cut to the time that is left.
        passo = std::min(passo * 2, 200ms);
    }
}

QUrl dispositivoDaFila(const QString& impressora) {
    char uri[HTTP_MAX_URI];
    // The name is percent-encoded into the address, so a queue name with a blank or an accent
    // stays one valid path.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", impressora.toUtf8().constData());
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const atributos[] = {"device-uri"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  atributos);
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    // Stays empty when the answer has no device. FilaImpressao::estadoDaImpressora then finds no
    // socket scheme and skips the status query, leaving the job's end state to decide.
    QUrl dispositivo;
    if (ipp_attribute_t* a = ippFindAttribute(resposta, "device-uri", IPP_TAG_URI))
        dispositivo = QUrl(QString::fromUtf8(ippGetString(a, 0, nullptr)));
    ippDelete(resposta);
    return dispositivo;
}

} // namespace platform::print
