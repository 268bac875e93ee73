#pragma once

#include <QDate>

namespace db {
class Query;
}

namespace station::lote {

// Stations of a plant share the lots of a product and day. Reading the current lot, its
// totals and the day's highest lot sequence, then writing them back, is only sound when
// no other station does the same in between; these locks make the stations take turns.
// Both are held until the box's transaction ends (they need one) and are taken in this
// order, so two stations never wait on each other in a circle.

// Each binds the lock's statement on `q`; the lock is taken when `q` is sent (with the
// reads it guards, in one round trip: they run after it, in order).

// The lots of `produto` on `dia`: taken before the current lot is read.
void prepararTravaLotesDoProduto(db::Query& q, double produto, const QDate& dia);

// The lot sequences of `dia` (they count over all products): taken before the day's
// highest sequence is read for a new lot.
void prepararTravaSequenciasDoDia(db::Query& q, const QDate& dia);

} // namespace station::lote
