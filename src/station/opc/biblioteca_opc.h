#pragma once

#include "station/opc/cliente_opc.h"

namespace station::opc {

// The library's file name, looked for in the host program's folder.
inline const QString nomeBibliotecaOpc = QStringLiteral("WTClient.DLL");

// The OPC client library loaded at run time. Once loaded it stays loaded for the life of
// the process (a later load finds it and resolves the entry points again); before a
// successful load every operation raises FalhaOpc.
class BibliotecaOpc final : public ClienteOpc {
public:
    BibliotecaOpc();
    ~BibliotecaOpc() override;

    void carregar(const QString& pasta) override;

    qint32 ConnectOPC(const QByteArray& maquina, const QByteArray& servidor,
                      qint32 bufferizar) override;
    qint32 AddOPCGroup(qint32 conexao, const QByteArray& grupo, qint32& taxa,
                       float& bandaMorta) override;
    qint32 NumberOfOPCItems(qint32 conexao) override;
    QByteArray GetOPCItemName(qint32 conexao, qint32 indice, qint32 tamanho) override;
    qint32 AddOPCItem(qint32 conexao, qint32 grupo, const QByteArray& item) override;
    void ReadOPCItem(qint32 conexao, qint32 grupo, qint32 item, QVariant& valor, quint64& horario,
                     qint32& qualidade) override;
    double ConvertFileTimeToVBDate(quint64 horario) override;
    void WriteOPCItem(qint32 conexao, qint32 grupo, qint32 item, const QVariant& valor,
                      qint32 reservado) override;
    void RemoveOPCItem(qint32 conexao, qint32 grupo, qint32 item) override;
    void RemoveOPCGroup(qint32 conexao, qint32 grupo) override;
    void DisconnectOPC(qint32 conexao) override;

private:
    struct Funcoes;
    std::unique_ptr<Funcoes> funcoes_;
};

} // namespace station::opc
