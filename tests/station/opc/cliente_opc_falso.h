/*
 * Replaces the OPC library in tests with a client that answers from memory and logs what it was
 * asked. The log is a separate shared object, so a test keeps its own pointer to it after handing
 * the client over. Rules held in function members decide which items or reads fail with FalhaOpc,
 * and a map supplies the values read.
 */
#pragma once

#include "station/opc/cliente_opc.h"

#include <QByteArrayList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace testing_support {

// What a fake OPC client was asked, kept apart from the client, which the connection owns.
struct ChamadasOpc {
    // The client takes this lock for each change to the log, so a test that looks at the log while
    // another thread uses the client must take it too.
    std::mutex mutex;
    QByteArrayList servidores;
    // Includes refused items, because the name is logged before the rule is asked.
    QByteArrayList itensAdicionados;
    // Pairs of item handle and value in the order written; the value is kept as text, so the
    // number 5 is stored as "5".
    std::vector<std::pair<qint32, QString>> escritas;
    int leituras = 0;
};

// An OPC client without a library: every item is known unless a rule says otherwise.
class ClienteOpcFalso final : public station::opc::ClienteOpc {
public:
    explicit ClienteOpcFalso(std::shared_ptr<ChamadasOpc> chamadas)
        : chamadas_(std::move(chamadas)) {}

    // Failure modes.
    std::function<bool(const QByteArray& item)> falharItem = [](const QByteArray&) {
        return false;
    };
    // Asked at each read with the item's handle, so a test can make one item fail while the others
    // still answer.
    std::function<bool(qint32 handle)> falharLeitura = [](qint32) { return false; };
    // Keyed by the handle that AddOPCItem returned; an item without an entry reads as an invalid
    // QVariant.
    std::map<qint32, QVariant> valores;

    void carregar(const QString&) override {}
    qint32 ConnectOPC(const QByteArray&, const QByteArray& servidor, qint32) override {
        std::lock_guard trava(chamadas_->mutex);
        chamadas_->servidores.append(servidor);
        // A fixed positive handle, distinct from the -1 of a failed connection. The other methods
        // ignore the connection and group handles they are given.
        return 7;
    }
    qint32 AddOPCGroup(qint32, const QByteArray&, qint32&, float&) override { return 3; }
    qint32 NumberOfOPCItems(qint32) override { return 0; }
    QByteArray GetOPCItemName(qint32, qint32, qint32) override { return {}; }
    qint32 AddOPCItem(qint32, qint32, const QByteArray& item) override {
        {
            std::lock_guard trava(chamadas_->mutex);
            chamadas_->itensAdicionados.append(item);
        }
        // The rule runs after the lock is released, so it may look at the log itself without
        // blocking on the mutex.
        if (falharItem(item))
            throw station::opc::FalhaOpc(QStringLiteral("item desconhecido"));
        // Handles are the count of items asked for so far, starting at 1. A refused item uses up
        // its number: if the second is refused, the third still gets 3.
        return qint32(chamadas_->itensAdicionados.size());
    }
    void ReadOPCItem(qint32, qint32, qint32 item, QVariant& valor, quint64& horario,
                     qint32& qualidade) override {
        {
            std::lock_guard trava(chamadas_->mutex);
            // Counted before the rule is asked, so failed reads are included.
            ++chamadas_->leituras;
        }
        if (falharLeitura(item))
            throw station::opc::FalhaOpc(QStringLiteral("leitura falhou"));
        valor = valores.count(item) ? valores.at(item) : QVariant();
        horario = 0;
        qualidade = 192;
    }
    double ConvertFileTimeToVBDate(quint64) override { return 0; }
    void WriteOPCItem(qint32, qint32, qint32 item, const QVariant& valor, qint32) override {
        std::lock_guard trava(chamadas_->mutex);
        chamadas_->escritas.emplace_back(item, valor.toString());
    }
    void RemoveOPCItem(qint32, qint32, qint32) override {}
    void RemoveOPCGroup(qint32, qint32) override {}
    void DisconnectOPC(qint32) override {}

private:
    std::shared_ptr<ChamadasOpc> chamadas_;
};

} // namespace testing_support
