#pragma once

#include "devices/parametrizacao_periferico.h"
#include "devices/serial_port.h"
#include "platform/messages/operator_messages.h"

#include <QString>

class QAbstractSocket;
class QObject;

namespace devices {

class PacketSplitter;

// Title of every device message box.
QString tituloAdvertencia();
// "Porta de Comunicação parametrizada "<name>" não existe ou está indisponível."
QString mensagemPortaIndisponivel(const QString& nomePorta);

// The station's working folder (for "PORT.INI"): "VELTRONA-<user id>" in the temporary
// folder, created private to the user on each call. Empty (after a message to `avisos`)
// when that folder exists but is not this user's alone.
QString PastaTemporaria(platform::OperatorMessages& avisos);
inline constexpr char kArquivoConfiguracaoPorta[] = "PORT.INI";

// Whether the port can be opened for reading and writing right now. A port held open by
// another program (or by this one) counts as missing.
bool PortaSerialExiste(const QString& nomePorta);

// Closes a serial port (saving its settings to "PORT.INI" first), a client socket or a
// server socket with the connections it accepted; anything else is left alone. Never fails. Called
// from another thread than the device's, the closing is handed to the device's thread and done
// there. A device may be closed from anywhere, with nobody to answer: what goes wrong while
// its settings are saved is logged only.
void FecharDispositivo(QObject* dispositivo);
// Stores the settings of a serial port into pasta + arquivo (the working folder when
// pasta is blank); errors are logged and otherwise ignored.
void SalvarConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo);

// The serial settings the record asks for, starting from the port's current ones (which
// survive where the record holds a value the line cannot take).
SerialSettings configuracaoSerialBalanca(const TParametrizacaoPeriferico& p,
                                         const SerialSettings& atual);
SerialSettings configuracaoSerialLeitor(const TParametrizacaoPeriferico& p,
                                        const SerialSettings& atual);

// Opens the scale device: a serial port (true when it opened) or a client socket (whose
// connection completes later: see AguardarConexaoSocket). Problems reach the operator
// as messages to `avisos`; nothing is thrown.
bool ConfigurarBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros,
                       platform::OperatorMessages& avisos);
// Opens the reader's serial port and attaches the packet splitter to it. Without database
// parameters the port comes from "PORT.INI" and its name is written into the record.
bool ConfigurarLeitor(QObject* porta, PacketSplitter* pacote, TParametrizacaoPeriferico& parametros,
                      platform::OperatorMessages& avisos);
// Starts connecting a client socket and remembers the target for the messages below; the
// station's other sockets should be connected through it too.
void ConectarSocket(QAbstractSocket* socket, const QString& host, quint16 porta);
// The host and port ConectarSocket last gave the socket; false when it gave none.
bool alvoDoSocket(const QAbstractSocket& socket, QString& host, quint16& porta);
// Gives a socket that is connecting a short time to finish; false (and a message) when
// it is still not connected.
bool AguardarConexaoSocket(QAbstractSocket* socket, platform::OperatorMessages& avisos);

// Opens a closed serial port again with the settings it has, on the device its name
// stands for now, as ConfigurarBalanca opens it (held, buffers emptied); false, without a
// message, while that device is missing or held by another program.
bool ReabrirPortaSerial(QSerialPort& porta);

// Reopens the port under `nomePorta` and returns what arrives within about 124 ms (empty
// when nothing does or the port cannot be opened). The port stays open under that name.
QString TestarPortaSerial(QSerialPort& porta, const QString& nomePorta);
// When the record asks for it, looks for the scale on the port's current name and then
// on "COM1" to "COM20", and stores a port found elsewhere in the scale item. Database
// errors propagate as db::Error; a scale found nowhere is a message to `avisos`.
void DetectarPortaBalanca(db::Connection& base, const TParametrizacaoPeriferico& parametros,
                          QSerialPort& porta, platform::OperatorMessages& avisos);

} // namespace devices
