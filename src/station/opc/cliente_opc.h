#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <stdexcept>

namespace station::opc {

// A call into the OPC client library that failed: the library could not be loaded, an
// entry point is missing, or the library reported the call as failed.
class FalhaOpc : public std::runtime_error {
public:
    explicit FalhaOpc(const QString& texto)
        : std::runtime_error(texto.toStdString())
        , texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The eleven operations of the OPC client library, with its arguments and results. Names
// go to the library as 8-bit texts. An item value (the library's OLE variant) is an
// invalid QVariant when empty, a QString or an int. Every operation except ConnectOPC,
// which answers -1, raises FalhaOpc when the library fails it. Calls are not serialised
// here: the caller makes them one at a time.
class ClienteOpc {
public:
    virtual ~ClienteOpc() = default;

    // Loads "WTClient.DLL" from the folder and resolves every entry point; raises FalhaOpc
    // with the operator's text when the file is missing, or the loader's own text.
    virtual void carregar(const QString& pasta) = 0;

    virtual qint32 ConnectOPC(const QByteArray& maquina, const QByteArray& servidor,
                              qint32 bufferizar) = 0;
    virtual qint32 AddOPCGroup(qint32 conexao, const QByteArray& grupo, qint32& taxa,
                               float& bandaMorta) = 0;
    virtual qint32 NumberOfOPCItems(qint32 conexao) = 0;
    virtual QByteArray GetOPCItemName(qint32 conexao, qint32 indice, qint32 tamanho) = 0;
    virtual qint32 AddOPCItem(qint32 conexao, qint32 grupo, const QByteArray& item) = 0;
    virtual void ReadOPCItem(qint32 conexao, qint32 grupo, qint32 item, QVariant& valor,
                             quint64& horario, qint32& qualidade) = 0;
    // Days since 1899-12-30.
    virtual double ConvertFileTimeToVBDate(quint64 horario) = 0;
    virtual void WriteOPCItem(qint32 conexao, qint32 grupo, qint32 item, const QVariant& valor,
                              qint32 reservado) = 0;
    virtual void RemoveOPCItem(qint32 conexao, qint32 grupo, qint32 item) = 0;
    virtual void RemoveOPCGroup(qint32 conexao, qint32 grupo) = 0;
    virtual void DisconnectOPC(qint32 conexao) = 0;
};

using FabricaClienteOpc = std::function<std::unique_ptr<ClienteOpc>()>;

} // namespace station::opc
