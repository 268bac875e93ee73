/*
 * Builds the log lines of the process and routes Qt's own messages to standard error in the same
 * form. instalar() stores the format and the result of the journal check in two atomics, then
 * installs tratarMensagem(), which reads them for each message from whatever thread logs it. JSON
 * messages go through linha(); text messages are laid out by Qt's message pattern, which already
 * carries the time stamp. A mutex around the write keeps lines of different threads apart.
 */
#include "platform/log/formato_log.h"

#include <QJsonDocument>
#include <QMessageLogContext>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::log {

namespace {

// Qt's pattern for its own messages; %{time} is the same stamp as carimbo().
const char* const kPadraoTexto = "%{time yyyy-MM-dd hh:mm:ss.zzz} %{category}: %{message}";

// Written by instalar() and read by the handler in any thread, hence atomic.
std::atomic<Formato> formatoQt{Formato::Texto};
std::atomic<bool> stderrNoJournal{false};
// Guards only the write and flush; each line is built before the lock is taken.
std::mutex escritaStderr;

int prioridade(Nivel nivel) {
    // syslog's numbers, as sd-daemon.h spells them: SD_DEBUG 7 ... SD_CRIT 2.
    switch (nivel) {
    case Nivel::Depuracao:
        return 7;
    case Nivel::Informacao:
        return 6;
    case Nivel::Aviso:
        return 4;
    case Nivel::Erro:
        return 3;
    case Nivel::Critico:
        return 2;
    }
    // Reached only by a value outside the enumeration, which counts as information.
    return 6;
}

// CR LF is replaced first so that the pair gives one space, not two: "a\r\nb\nc" becomes "a b c".
QString emUmaLinha(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(u'\r', u' ').replace(u'\n', u' ');
    return texto;
}

void tratarMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    const Nivel nivel = nivelDe(tipo);
    const QDateTime agora = QDateTime::currentDateTime();
    QByteArray saida;
    if (formatoQt.load() == Formato::Json) {
        QJsonObject objeto;
        objeto.insert(QStringLiteral("category"),
                      QString::fromLatin1(contexto.category ? contexto.category : "default"));
        objeto.insert(QStringLiteral("message"), mensagem);
        saida = linha(Formato::Json, nivel, agora, QString(), objeto, stderrNoJournal.load());
    } else {
        const QString formatada = qFormatLogMessage(tipo, contexto, mensagem);
        QByteArray texto = emUmaLinha(formatada).toUtf8();
        // Added after formatting because the journal looks for the priority at the very start of
        // the line; a warning starts with "<4>".
        if (stderrNoJournal.load())
            texto.prepend('<' + QByteArray::number(prioridade(nivel)) + '>');
        saida = texto + '\n';
    }
    {
        std::lock_guard lock(escritaStderr);
        std::fwrite(saida.constData(), 1, size_t(saida.size()), stderr);
        std::fflush(stderr);
    }
    // The line is written and flushed before the process ends, so the fatal message is not lost.
    if (tipo == QtFatalMsg)
        std::abort();
}

} // namespace

Formato formatoDe(const QString& nome) {
    return nome.trimmed().compare(u"json", Qt::CaseInsensitive) == 0 ? Formato::Json
                                                                     : Formato::Texto;
}

Nivel nivelDe(QtMsgType tipo) {
    switch (tipo) {
    case QtDebugMsg:
        return Nivel::Depuracao;
    case QtInfoMsg:
        return Nivel::Informacao;
    case QtWarningMsg:
        return Nivel::Aviso;
    // Qt's critical is one step below its fatal, so it becomes Erro (priority 3) and leaves
    // Critico (2) to QtFatalMsg.
    case QtCriticalMsg:
        return Nivel::Erro;
    case QtFatalMsg:
        return Nivel::Critico;
    }
    return Nivel::Informacao;
}

QString nomeNivel(Nivel nivel) {
    switch (nivel) {
    case Nivel::Depuracao:
        return QStringLiteral("debug");
    case Nivel::Informacao:
        return QStringLiteral("info");
    case Nivel::Aviso:
        return QStringLiteral("warning");
    case Nivel::Erro:
        return QStringLiteral("error");
    case Nivel::Critico:
        return QStringLiteral("critical");
    }
    return QStringLiteral("info");
}

QString carimbo(const QDateTime& quando) {
    return quando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

bool ligadoAoJournal(int descritor) {
    const QByteArray fluxo = qgetenv("JOURNAL_STREAM");
    if (fluxo.isEmpty())
        return false;
    struct stat info {};
    // The variable is inherited even when the descriptor has since been redirected to a file, so
    // its presence alone proves nothing; the descriptor's own device and inode must match.
    if (::fstat(descritor, &info) != 0)
        return false;
    const QList<QByteArray> partes = fluxo.split(':');
    if (partes.size() != 2)
        return false;
    // Both halves must be whole decimal numbers: "9:4711" matches only device 9 with inode 4711.
    // Anything malformed counts as no journal, and lines go out without a prefix.
    bool okDispositivo = false;
    bool okInode = false;
    const qulonglong dispositivo = partes[0].toULongLong(&okDispositivo);
    const qulonglong inode = partes[1].toULongLong(&okInode);
    return okDispositivo && okInode && dispositivo == qulonglong(info.st_dev) &&
           inode == qulonglong(info.st_ino);
}

QByteArray linha(Formato formato, Nivel nivel, const QDateTime& quando, const QString& texto,
                 const QJsonObject& objeto, bool journal) {
    QByteArray saida;
    if (journal)
        saida = '<' + QByteArray::number(prioridade(nivel)) + '>';
    if (formato == Formato::Json) {
        // Works on a copy; "time" and "level" are inserted last and so replace entries of the same
        // name in the caller's object.
        QJsonObject completo = objeto;
        completo.insert(QStringLiteral("time"), quando.toString(Qt::ISODateWithMs));
        completo.insert(QStringLiteral("level"), nomeNivel(nivel));
        // Compact output has no line breaks of its own and those inside strings are escaped, so
        // the object stays on one line.
        saida += QJsonDocument(completo).toJson(QJsonDocument::Compact);
    } else {
        saida += (carimbo(quando) + u' ' + emUmaLinha(texto)).toUtf8();
    }
    saida += '\n';
    return saida;
}

QtMessageHandler instalar(Formato formato) {
    // The handler can be called from another thread as soon as it is installed, so format, journal
    // flag and pattern are set before it.
    formatoQt = formato;
    stderrNoJournal = ligadoAoJournal(STDERR_FILENO);
    qSetMessagePattern(QString::fromLatin1(kPadraoTexto));
    return qInstallMessageHandler(&tratarMensagem);
}

} // namespace platform::log
