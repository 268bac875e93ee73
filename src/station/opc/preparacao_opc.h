#pragma once

#include <QString>

namespace station {
class StationContext;
struct ConsultasThread;
struct CamposLeitura;
} // namespace station

namespace station::opc {

class ConexaoOpc;

// The OPC set-up of a run being created on an "Asuan" line (main thread): loads the client
// library from the folder, reads the four names from the window's Q_ParametrosPLC (company
// of the window's line, the station name), connects and adds the items 98, 99 and 0 to 31.
// Each failure is recorded as the station records it (the error text in campos.vERRO, the
// context's error flag set and restart flag cleared, a production-log row where one is
// due, the warning and a stop request when the server cannot be reached); none raises.
// Only a failure to write one of those rows escapes.
void prepararConexaoOpc(ConexaoOpc& conexao, StationContext& contexto, ConsultasThread& consultas,
                        CamposLeitura& campos, const QString& pastaBiblioteca);

} // namespace station::opc
