/*
 * Provides helpers that each build a short-lived query on the connection they are given. Statement
 * errors reach the caller, except that ProximoSequencial rewords them and LogotipoEmpresa turns
 * them into a null result. BuscaValorCampo and ValorConfiguracao assemble their SQL from the names
 * passed in, while the other queries take their text from the statement catalog. The two preparar
 * functions fill a query without running it; InsereClausulaIn and ApagaClausulaIn add the
 * execution.
 */
#include "library/database_functions.h"

#include "database/statement_catalog.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/computer_name.h"
#include "platform/os/format_settings.h"

namespace library {

namespace {
// Changes only a to z and leaves accented letters alone, so "São" becomes "SãO".
QString upperAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}
} // namespace

double DataHoraServidor(db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("DataHoraServidor")));
    q.open();
    return platform::toDayCount(q.fieldByName(QStringLiteral("Data")).asDateTime());
}

QString stationNameFrom(const QString& clientName, const QString& computerName) {
    const QString trimmed = clientName.trimmed();
    // Names of three characters or fewer fall back to the computer name: "AB1" is replaced and
    // "PDV1" is kept. The comparisons use the trimmed text, but a client name that passes is
    // returned with its spaces.
    const bool useComputer = trimmed.isEmpty() || trimmed == u"Console" ||
                             trimmed == u"MS Sans Serif" || trimmed.size() <= 3 ||
                             clientName.contains(u'?') || clientName.contains(QChar(0x00FF));
    return upperAsciiLetters(useComputer ? computerName : clientName);
}

QString NomeEstacao() {
    return stationNameFrom(qEnvironmentVariable("ClientName"), platform::computerName());
}

double ProximoSequencial(db::Connection& base, const QString& sequencia) {
    const QString name = sequencia.trimmed();
    try {
        db::Query q(base);
        // The name is bound, not pasted: nextval() resolves it as a relation name.
        q.setSql(database::statementSql(QStringLiteral("ProximoSequencial")));
        q.paramByName(QStringLiteral("sequencia")).setAsString(name);
        q.open();
        // A double holds whole numbers exactly up to 2^53, which bounds the sequence values this
        // can return unchanged.
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        // Every standard exception from the block, a lost connection included, becomes this one
        // error naming the sequence.
        throw LibraryError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

db::Variant BuscaValorCampo(db::Connection& base, const QString& tabela, const QString& campo,
                            const QString& campoChave, const db::Variant& valorChave,
                            const QString& condicao) {
    db::Query q(base);
    // Only the key value is bound. The table, column and condition become SQL text exactly as
    // given, so they must be fixed names and not data.
    QString sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                  QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1");
    // The parentheses keep an OR inside condicao from escaping the key test; without them, "A = 1
    // OR B = 2" would also match rows of other keys.
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nAND (") + condicao + u')';
    q.setSql(sql);
    // The key is sent as text whatever its kind.
    q.paramByName(QStringLiteral("1")).setAsString(valorChave.toString());
    q.open();
    // When several rows match, the first one fetched decides, and the statement asks for no order.
    if (q.eof())
        return {};
    return q.field(0).value();
}

db::Variant ValorConfiguracao(db::Connection& base, const QString& campo) {
    db::Query q(base);
    q.setSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM NORVA.CONFIG_NORVA"));
    q.open();
    if (q.eof())
        return {};
    return q.fieldByName(campo).value();
}

db::Variant EmpresaAtual(db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("EmpresaAtual")));
    q.open();
    const db::Field f = q.fieldByName(QStringLiteral("EMPRESA"));
    // A null company stays Null, so the caller can tell it from company 0.
    return f.isNull() ? db::Variant() : db::Variant(f.asInteger());
}

QString UsuarioBanco(db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("UsuarioBanco")));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QString NomeEmpresa(db::Connection& base, double codigoEmpresa) {
    // Zero and negative codes stand for all companies and are answered without a query.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("NomeEmpresa")));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return upperAsciiLetters(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::unique_ptr<QImage> LogotipoEmpresa(db::Connection& base) {
    try {
        db::Query q(base);
        q.setSql(database::statementSql(QStringLiteral("LogotipoEmpresa")));
        q.open();
        // No row, a null logo, undecodable image data and a failed statement all give nullptr, so
        // callers have one case to handle. A returned image belongs to the caller.
        if (q.eof() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes()))
            return nullptr;
        return image;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void prepararInsereClausulaIn(db::Query& q, int chave, const db::Variant& valor) {
    // The value always travels as text, in the process's format (decimal comma,
    // "dd/mm/yyyy"); the statement reads it back in that same format whatever the
    // session's own settings are.
    QString statement;
    // The value's kind selects the statement. A kind not listed throws before the query is
    // touched.
    switch (valor.kind()) {
    case db::Variant::Kind::Integer:
    case db::Variant::Kind::Float:
        statement = QStringLiteral("InsereClausulaInNumero");
        break;
    case db::Variant::Kind::Date:
    case db::Variant::Kind::DateTime:
        statement = QStringLiteral("InsereClausulaInData");
        break;
    case db::Variant::Kind::Text:
        statement = QStringLiteral("InsereClausulaInTexto");
        break;
    default:
        throw LibraryError(QStringLiteral("Tipo de dado inválido!"));
    }
    q.setSql(database::statementSql(statement));
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    q.paramByName(QStringLiteral("DADOS")).setAsString(valor.toString());
}

void InsereClausulaIn(db::Connection& base, int chave, const db::Variant& valor) {
    db::Query q(base);
    prepararInsereClausulaIn(q, chave, valor);
    q.execSql();
}

void prepararApagaClausulaIn(db::Query& q, int chave) {
    q.setSql(database::statementSql(QStringLiteral("ApagaClausulaIn")));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
}

void ApagaClausulaIn(db::Connection& base, int chave) {
    db::Query q(base);
    prepararApagaClausulaIn(q, chave);
    q.execSql();
}

// Works in two passes: hex pairs become bytes, then byte pairs become UTF-16 characters, low byte
// first. "41004200" gives the bytes 41 00 42 00 and the text "AB".
QString HexParaTexto(const QByteArray& hexadecimal) {
    QByteArray bytes;
    // The integer division drops an odd last digit.
    const qsizetype pairs = hexadecimal.size() / 2;
    bytes.reserve(pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        const auto digit = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int high = digit(hexadecimal[i * 2]);
        const int low = digit(hexadecimal[i * 2 + 1]);
        // The first character that is not a hex digit ends the decoding, and what was read before
        // it is kept.
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    // A last byte without a partner is dropped here.
    const qsizetype characters = bytes.size() / 2;
    QString text;
    text.reserve(characters);
    for (qsizetype i = 0; i < characters; ++i) {
        // Without the unsigned cast, a byte above 7F would be negative where char is signed and
        // would spoil the combined value.
        const auto lo = uchar(bytes[i * 2]);
        const auto hi = uchar(bytes[i * 2 + 1]);
        text.append(QChar(char16_t(lo | (hi << 8))));
    }
    return text;
}

void SetarDataUtilizacaoLayout(db::Connection& base, double idLayout) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("SetarDataUtilizacaoLayout")));
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.execSql();
}

} // namespace library
