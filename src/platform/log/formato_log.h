#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace platform::log {

// How every line of the process is written: time-stamped text, or one JSON object per
// line for a log shipper.
enum class Formato { Texto, Json };

// "json" (any letter case) is Json; anything else Texto.
Formato formatoDe(const QString& nome);

// Severity of a line; under systemd it becomes the journal's priority.
enum class Nivel { Depuracao, Informacao, Aviso, Erro, Critico };

Nivel nivelDe(QtMsgType tipo);
// The name a JSON line carries: "debug", "info", "warning", "error", "critical".
QString nomeNivel(Nivel nivel);

// The time stamp of every line: "2026-12-15 08:09:04.394".
QString carimbo(const QDateTime& quando);

// Whether the descriptor is the stream systemd connected to the journal (JOURNAL_STREAM
// names its device and inode): then each line starts with its priority ("<4>"), which
// the journal takes off and keeps as the line's priority.
bool ligadoAoJournal(int descritor);

// One whole line, with its line end. Text: [priority] time stamp, then `texto` with every
// line break made a space (one event, one line). JSON: the object with "time" and
// "level" added (`texto` ignored). The priority prefix only when `journal`.
QByteArray linha(Formato formato, Nivel nivel, const QDateTime& quando, const QString& texto,
                 const QJsonObject& objeto, bool journal);

// Qt's messages (every category of the process) are written to standard error in the
// same form: "time category: message" as text (Qt's message pattern), or JSON objects
// with "category" and "message". Returns the handler in force before.
QtMessageHandler instalar(Formato formato);

} // namespace platform::log
