#pragma once

#include "dialogs/query_grid_model.h"
#include "library/servicos.h"
#include "platform/db/query.h"

#include <QDialog>

class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableView;
class QWidget;
class QVBoxLayout;

namespace dialogs {

// What the search dialogs have in common: the query and its grid, the text box, the
// OK / Cancel buttons and the window's menu. A grid row is the query's row of the same
// number; ordering is done by the statement, never by the grid.
class TF_PesquisaBase : public QDialog {
    Q_OBJECT
public:
    // The query runs on the services' session; failures of its handlers go to their messages.
    explicit TF_PesquisaBase(library::Servicos& servicos, QWidget* parent = nullptr);

    db::Query Query;
    QTableView* DBGrid1 = nullptr;
    QWidget* pnlPesquisa = nullptr;
    QLineEdit* Word_Search = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* B_Cancela = nullptr;
    QPushButton* B_Tabela = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuPesquisar = nullptr;
    QAction* mnuOK = nullptr;
    QAction* mnuCancela = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* mnuLocalizar = nullptr;

    // Carried for callers; the dialogs do not use it.
    QWidget* TableForm = nullptr;

    QueryGridModel* modelo() const { return modelo_; }
    // Number (from 0) of the grid's current row; -1 without rows.
    int linhaAtual() const;

protected:
    platform::OperatorMessages& mensagens() const { return servicos_.mensagens(); }
    // Reopens the query and shows its rows in the grid, on the first row.
    void reabrir();
    // Closes the query and empties the grid.
    void fechar();
    // Puts the query on the grid's current row.
    void sincronizarLinha();
    // The search of the dialog (menu items, Enter in the text box).
    virtual void pesquisar() = 0;
    // After each opening of the query.
    virtual void depoisDeAbrir() {}
    // Double click on a grid row.
    virtual void confirmarDuploClique();
    // A click on a column title (number from 0).
    virtual void clicarTitulo(int coluna) = 0;
    // Confirms as "&OK" does, once the event loop runs again (a search may run while the
    // dialog is still being shown).
    void confirmarDepois();
    // The row shown is the first one.
    void irParaPrimeira();

    QVBoxLayout* layoutPrincipal = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The library makes its search dialogs when it loads, before the session's language
    // is known, so they take their texts again whenever the language changes.
    void changeEvent(QEvent* event) override;
    // Sets every text of the dialog in the current language; a derived dialog sets its
    // own after its base's.
    virtual void retraduzir();

private:
    library::Servicos& servicos_;
    QueryGridModel* modelo_ = nullptr;
};

} // namespace dialogs
