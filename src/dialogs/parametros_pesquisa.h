#pragma once

#include "dialogs/pesquisa_sql.h"
#include "platform/db/variant.h"

#include <QString>

namespace dialogs {

// Everything a caller sets before opening the multi-selection search. The dialog resets it
// after each use, so a caller fills it again before each Open.
struct TParametrosPesquisa {
    // The caller's statement; in multi-selection mode its first column is "SEL" (1 marked,
    // 0 not), then the columns shown, then the active-flag column where there is one.
    QString Sql;
    // Number (from 1) of the displayed column returned; "SEL" is not counted.
    db::Variant ResultField = qint64(1);
    // Number (from 1) of the column first offered for the search.
    db::Variant DefaultField = qint64(2);
    // Number (from 1) of the comparison first offered ("Contendo").
    db::Variant DefaultOperator = qint64(3);
    // The column holding the active flag; empty for no active filter.
    QString nomeCampoAtivo;
    // Carried for callers; the dialog always offers the search panel.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

} // namespace dialogs
