#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace labels {

// The folder of label files: "NORVA-<user id>" in the system's temporary folder, created
// private to the user. Raises when it exists but is not this user's alone.
QString pastaArquivosEtiqueta();
// Makes `pasta` private to the user (creating it); raises when that cannot be done.
void prepararPastaPrivada(const QString& pasta);

// A free name for a box's label file in `pasta`: "etiqueta_" + box number, else that
// name followed by the time as "DDMMYY_HH_NN_SS", tried up to 11 times. Characters of the
// box number that could lead out of the folder become "_". Raises when none is free.
QString nomeArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa,
                            const std::function<QDateTime()>& agora);

} // namespace labels
