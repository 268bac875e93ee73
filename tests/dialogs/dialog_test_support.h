#pragma once

#include "dialogs/query_grid_model.h"
#include "platform/messages/operator_messages.h"
#include "support/test_database.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <vector>

namespace testing_support {

// Keeps the messages a dialog shows instead of opening boxes.
class MensagensGravadas final : public platform::OperatorMessages {
public:
    struct Mensagem {
        Kind kind;
        QString text;
    };
    void show(Kind kind, const QString&, const QString& text) override {
        mensagens.push_back({kind, text});
    }
    std::vector<Mensagem> mensagens;
};

// The texts of one column of a dialog's grid, top to bottom.
inline QStringList colunaDoModelo(const dialogs::QueryGridModel& modelo, int c) {
    QStringList valores;
    for (int r = 0; r < modelo.rowCount(); ++r)
        valores << modelo.valor(r, c).toString();
    return valores;
}

// A database with a small table for searches: an apostrophe in a value, a null, an active
// flag, and texts whose upper and lower case differ.
class DialogTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `acao` once the modal dialog is shown and its event loop runs. Should the dialog
    // still be open long after, the test fails and the dialog is cancelled, so that a broken
    // dialog ends the test instead of hanging it.
    void quandoAberto(QDialog* dialogo, std::function<void()> acao = {});

    MensagensGravadas mensagens;

private:
    platform::OperatorMessages* anterior_ = nullptr;
    std::vector<std::unique_ptr<QTimer>> guardas_;
};

} // namespace testing_support
