/*
 * Redirects operator messages into a recorder, creates the search table and drives modal dialogs
 * from inside their own event loop. A test calls quandoAberto before the blocking Open, because
 * the posted action can run only once Open spins the loop.
 */
#include "dialog_test_support.h"

#include <gtest/gtest.h>

namespace testing_support {

void DialogTest::SetUp() {
    DatabaseTest::SetUp();
    // The former receiver is kept because the recorder is a member of this fixture and must be
    // unhooked before it dies.
    anterior_ = servicos().definirMensagens(&mensagens);
    // Made by the administrator; the dialogs read it as the station login does.
    exec(QStringLiteral(
        "create table pesquisa_teste (codigo integer, descricao varchar(40), ativo integer);"
        "insert into pesquisa_teste values"
        " (1, 'Alcatra', 1), (2, 'Picanha', 1), (3, 'Coxão d''água', 0),"
        " (4, 'Fraldinha', 1), (5, null, 0), (6, 'picanha fatiada', 1);"
        "grant select on pesquisa_teste to public;"));
}

void DialogTest::TearDown() {
    guardas_.clear();
    servicos().definirMensagens(anterior_);
    DatabaseTest::TearDown();
}

void DialogTest::quandoAberto(QDialog* dialogo, std::function<void()> acao) {
    if (acao)
        QTimer::singleShot(0, dialogo, std::move(acao));
    auto guarda = std::make_unique<QTimer>();
    guarda->setSingleShot(true);
    // With the dialog as context, the callback is dropped if the dialog is destroyed first.
    QObject::connect(guarda.get(), &QTimer::timeout, dialogo, [dialogo] {
        if (dialogo->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialogo->reject();
        }
    });
    // The time counts from this call, not from the opening.
    guarda->start(20000);
    guardas_.push_back(std::move(guarda));
}

} // namespace testing_support
