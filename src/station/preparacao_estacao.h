#pragma once

#include <QString>

namespace station {

class StationContext;

// What the station window does when it is shown and when a line is picked, for any front
// end: the lines the session may run, the chosen line's processes, and the company's
// production parameters for the workstation.

// Reopens the line list (Q_Empresa, on its first row) and the "Aplipack" lines.
void abrirLinhas(StationContext& contexto);
// Makes the line with that id the current one; false when the session may not run it.
bool escolherLinha(StationContext& contexto, double idLinhaProducao);
// Reopens Q_Processo for the current line.
void abrirProcessos(StationContext& contexto);
// Reopens Q_Parametros and Q_ParametrosProducao for the company and the workstation.
void abrirParametros(StationContext& contexto, double codigoEmpresa, const QString& estacao);

} // namespace station
