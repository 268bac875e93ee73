#pragma once

#include "platform/db/connection.h"
#include "platform/db/result_set.h"

#include <QByteArray>

namespace db {

// Parameter values and result fields in the server's text format.
struct EncodedParam {
    QByteArray data;
    bool isNull = false;
    bool binary = false;
};

unsigned int serverTypeOf(ParamType type);
EncodedParam encodeParam(const BoundParam& param);
Variant decodeValue(unsigned int serverType, const char* text, int length);
ColumnType columnTypeOf(unsigned int serverType);

} // namespace db
