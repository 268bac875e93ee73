#pragma once

#include <QString>

namespace station {

// The kinds of line equipment a station reads boxes from. A line names its kind by the
// supplier of its automation (the line's record); that name is read in one place only.
enum class TipoEquipamento {
    // A serial pre-label reader with a serial or network scale: every supplier other than
    // the three below.
    LeitorBalanca,
    // "Aplipack": the station connects to the line controller.
    Aplipack,
    // "Torfresma": the line controller connects to the station.
    Torfresma,
    // "Asuan": the conveyor controller behind the OPC client library.
    Asuan,
};

// The kind of equipment of a line whose automation comes from `fornecedor`. The names are
// compared exactly, as the line records hold them.
TipoEquipamento tipoEquipamento(const QString& fornecedor);

// The supplier name that stands for a kind (the serial reader and scale has none of its
// own: an empty text).
QString nomeFornecedor(TipoEquipamento tipo);

} // namespace station
