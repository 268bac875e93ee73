#pragma once

#include "station/opc/cliente_opc.h"

#include <QStringList>
#include <array>
#include <map>
#include <mutex>

namespace station::opc {

// Raised by LerItem once the connection was closed on purpose (the station is stopping):
// not a failure of the controller.
class ConexaoEncerrada : public FalhaOpc {
public:
    ConexaoEncerrada()
        : FalhaOpc(QStringLiteral("conexão OPC encerrada")) {}
};

// A name as the library takes it: each character reduced to its low byte, at most the
// first 100 characters.
QByteArray paraTexto8Bits(const QString& texto, int limite = 100);

// The OPC connection of one station run: the connection state the reading thread keeps
// (handles, the last values read) and the operations on it. Every call into the library,
// with the state it reads or writes, is made under one lock: the reading thread reads while
// the main thread writes the handshake items and disconnects.
class ConexaoOpc {
public:
    static constexpr int itemPronto = 98;        // "DSR", written by the station
    static constexpr int itemIdentificador = 99; // "DTR", raised by the controller

    explicit ConexaoOpc(std::unique_ptr<ClienteOpc> cliente);
    // Disconnects a connection still open (a run whose creation failed half-way).
    ~ConexaoOpc();
    ConexaoOpc(const ConexaoOpc&) = delete;
    ConexaoOpc& operator=(const ConexaoOpc&) = delete;

    void carregarBiblioteca(const QString& pasta);
    // Connects and creates the group. A server that cannot be reached leaves the handle at
    // -1 (and nothing more is asked of it); other failures raise.
    void ConectarOPC(const QString& servidor);
    // Counts the item, adds it and keeps its handle under the number; raises on failure.
    void AdicionarItem(const QString& nome, int numero);
    // The item's value as text (empty for an empty value); raises FalhaOpc on failure.
    QString LerItem(int numero);
    // Raises on failure; does nothing once the connection is closed.
    void EscreverItem(int numero, const QString& texto);
    // Removes every item added and the group, and disconnects; nothing when not connected.
    // Failures of the library do not stop it: the connection is forgotten in any case.
    void Desconectar();

    // The names read from the station's PLC parameters.
    QString TagServer;
    QString TagIdent;
    QString TagRead;
    QString TagWrite;
    int QtdeTagLeitura = 31;

    qint32 myconnectionhandle() const;
    qint16 mynumselecteditems() const;
    QByteArray mysvrname() const;
    QStringList myitemlist() const;
    // The handle kept for an item number, or -1.
    qint32 handleItem(int numero) const;
    bool encerrada() const;

private:
    void desconectarSemTrava();

    mutable std::mutex trava_;
    std::unique_ptr<ClienteOpc> cliente_;

    qint32 myconnectionhandle_ = -1;
    qint32 mygrouphandle_ = 0;
    qint16 mynumselecteditems_ = 0;
    std::map<int, qint32> handles_;
    std::map<int, QVariant> myitemdata_;
    qint32 myquality_ = 0;
    double mytimestamp_ = 0;
    QByteArray mysvrname_;
    QByteArray mymachinename_;
    QByteArray mygroupname_;
    QByteArray myitemname_;
    QStringList myitemlist_;
    bool myenablebuf_ = false;
    qint16 mybuffer_ = 100;
    qint32 myrate_ = 0;
    float mydeadband_ = 0.0f;
    bool encerrada_ = false;
};

} // namespace station::opc
