#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace library {
class Servicos;
}

namespace headless {

class SaidaConsole;

// Records what a workstation's default scale sends, for `seconds` or until SIGINT or
// SIGTERM, into a capture file; books nothing and writes nothing to the database. The
// scale is opened as the station opens it (serial port or network scale, from the
// workstation's peripheral parameters). 0 when the file was written, 1 when the scale
// could not be opened or the file written, 2 when the workstation has no scale.
int capturarBalanca(library::Servicos& servicos, const QString& estacao, int segundos,
                    const QString& arquivo, SaidaConsole& saida);

// Runs a capture file through the scale parser with the parameters recorded in it, changed
// by the "Key=Value" overrides, and prints each frame's result and a summary. 0 when the
// file was read, 2 for an unreadable file or a malformed override (the reason on `erros`).
int reproduzirBalanca(const QString& arquivo, const QStringList& ajustes, std::FILE* saida,
                      std::FILE* erros);

} // namespace headless
