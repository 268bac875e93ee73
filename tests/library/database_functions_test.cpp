/*
 * Tests the helper functions that read the server clock, sequences, single values, company data
 * and the key list, along with two that need no database: the station name rule and the hex
 * decoder. The database tests put their own rows in place, call the function on the suite
 * connection, and then compare its result or read the table back with scalar.
 */
#include "library/data_module.h"
#include "library/database_functions.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/os/format_settings.h"
#include "support/test_database.h"

#include <QBuffer>
#include <QImage>

namespace {

using library::LibraryError;

// Both texts are UTF-8 bytes, converted in the test. The fallback name is fixed there as
// "balanca-7", so an expected "BALANCA-7" means that the client name was refused.
struct StationNameCase {
    const char* clientName;
    const char* expected;
};

class StationName : public ::testing::TestWithParam<StationNameCase> {};

TEST_P(StationName, ClientNameUnlessItSaysNothingUseful) {
    EXPECT_EQ(library::stationNameFrom(QString::fromUtf8(GetParam().clientName), "balanca-7"),
              QString::fromUtf8(GetParam().expected));
}

// Blanks do not count towards the length but are kept in the result: " abc  " has three letters
// and falls back, while "  abcd " has four and becomes "  ABCD ". Only unaccented letters are
// capitalised, so "ação12" gives "AçãO12". The literal with \xc3\xbf is split because a hex escape
// takes in every hex digit after it, and 0042 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(Rules, StationName,
                         ::testing::Values(StationNameCase{"", "BALANCA-7"},
                                           StationNameCase{" abc  ", "BALANCA-7"},
                                           StationNameCase{"Console", "BALANCA-7"},
                                           StationNameCase{"MS Sans Serif", "BALANCA-7"},
                                           StationNameCase{"pc?0042", "BALANCA-7"},
                                           StationNameCase{"pc\xc3\xbf"
                                                           "0042",
                                                           "BALANCA-7"},
                                           StationNameCase{"linha01", "LINHA01"},
                                           StationNameCase{"  abcd ", "  ABCD "},
                                           StationNameCase{"ação12", "AçãO12"}));

class DatabaseFunctions : public testing_support::DatabaseTest {};

TEST_F(DatabaseFunctions, ServerClockIsTheServersLocalTime) {
    const double server = library::DataHoraServidor(testing_support::conexaoSuite());
    // Only the date is compared, because the two clock reads happen at different moments.
    const QString text = scalar("select to_char(localtimestamp, 'YYYY-MM-DD')");
    EXPECT_EQ(platform::fromDayCount(server).date(), QDate::fromString(text, Qt::ISODate));
}

TEST_F(DatabaseFunctions, NextValueOfATrimmedSequenceName) {
    const double first =
        library::ProximoSequencial(testing_support::conexaoSuite(), "  NORVA_PCP.SQ_NUMERO_CAIXA ");
    const double second =
        library::ProximoSequencial(testing_support::conexaoSuite(), "norva_pcp.sq_numero_caixa");
    // Both spellings must draw from the same sequence: surrounding blanks and letter case make no
    // difference, and the second call gets the very next number.
    EXPECT_EQ(second, first + 1);
}

TEST_F(DatabaseFunctions, AMissingSequenceRaisesItsTrimmedNameInTheMessage) {
    try {
        library::ProximoSequencial(testing_support::conexaoSuite(), "  NORVA_PCP.SQ_NAO_EXISTE  ");
        FAIL();
    } catch (const LibraryError& e) {
        // The name appears without its blanks but otherwise as the caller wrote it.
        EXPECT_EQ(e.message(), "Sequence NORVA_PCP.SQ_NAO_EXISTE não existe!");
    }
}

TEST_F(DatabaseFunctions, BuscaValorCampoReadsOneValueOrNull) {
    exec("insert into norva_pcp.linha_producao(id_linha_producao, codigo_empresa, descricao) "
         "values (9001, 2, 'Linha teste')");
    EXPECT_EQ(library::BuscaValorCampo(testing_support::conexaoSuite(), "NORVA_PCP.LINHA_PRODUCAO",
                                       "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", db::Variant(9001.0))
                  .toFloat(),
              2.0);
    // The last argument is a further condition on top of the key. Row 9001 exists with company 2,
    // so asking for company 3 leaves no row, and the result is null just as for the unknown key
    // below.
    EXPECT_TRUE(library::BuscaValorCampo(
                    testing_support::conexaoSuite(), "NORVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA",
                    "ID_LINHA_PRODUCAO", db::Variant(9001.0), "CODIGO_EMPRESA = 3")
                    .isNull());
    EXPECT_TRUE(library::BuscaValorCampo(testing_support::conexaoSuite(),
                                         "NORVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA",
                                         "ID_LINHA_PRODUCAO", db::Variant(424242.0))
                    .isNull());
}

TEST_F(DatabaseFunctions, ConfigurationValueOrNullWhenTheTableIsEmpty) {
    // Any existing row has to go first, so that the value read can only come from the row inserted
    // next.
    exec("delete from norva.config_norva");
    exec("insert into norva.config_norva(utiliza_rendimento) values (1)");
    EXPECT_EQ(
        library::ValorConfiguracao(testing_support::conexaoSuite(), "utiliza_rendimento").toFloat(),
        1.0);
    exec("delete from norva.config_norva");
    EXPECT_TRUE(
        library::ValorConfiguracao(testing_support::conexaoSuite(), "utiliza_rendimento").isNull());
}

TEST_F(DatabaseFunctions, CompanyAndUserOfTheSession) {
    library::TDataModule_Library::SetEmpresa(testing_support::conexaoSuite(), 2);
    const db::Variant company = library::EmpresaAtual(testing_support::conexaoSuite());
    // The kind is checked as well as the value, since the company is expected as an integer
    // variant and not as a floating one.
    EXPECT_EQ(company.kind(), db::Variant::Kind::Integer);
    EXPECT_EQ(company.toInteger(), 2);
    EXPECT_EQ(library::UsuarioBanco(testing_support::conexaoSuite()),
              testing_support::stationLogin());
}

TEST_F(DatabaseFunctions, CompanyNameInCapitals) {
    exec("insert into norva_fis.empresa(codigo_empresa, razao_social) values (9001, 'Frigorífico "
         "teste')");
    // The accented letter stays small, as in the station names above, because only unaccented
    // letters are raised.
    EXPECT_EQ(library::NomeEmpresa(testing_support::conexaoSuite(), 9001), "FRIGORíFICO TESTE");
    // An unknown company gives an empty name and no error.
    EXPECT_EQ(library::NomeEmpresa(testing_support::conexaoSuite(), 9002), "");
}

TEST(CompanyName, ZeroOrLessIsEveryCompanyWithoutTouchingTheDatabase) {
    db::Connection& c = db::connection("Data_Base");
    c.close();
    // The connection now points at a socket folder that does not exist, so any attempt to use the
    // database fails. The call for company 1 throws and so proves that 0 and -3 were answered
    // without connecting.
    c.setParams({"SERVER NAME=host=/nonexistent-socket-folder"});
    EXPECT_EQ(library::NomeEmpresa(testing_support::conexaoSuite(), 0), "<Todas>");
    EXPECT_EQ(library::NomeEmpresa(testing_support::conexaoSuite(), -3), "<Todas>");
    EXPECT_THROW(library::NomeEmpresa(testing_support::conexaoSuite(), 1), db::Error);
    // Clears the unreachable server again, because the named connection is shared with the tests
    // that follow.
    c.setParams({});
}

TEST_F(DatabaseFunctions, CompanyLogoIsABitmapOrNone) {
    exec("insert into norva_fis.empresa(codigo_empresa, razao_social) values (9001, 'Logo')");
    // The logo is looked up for the session's company, so the new row has to be made current
    // first.
    library::TDataModule_Library::SetEmpresa(testing_support::conexaoSuite(), 9001);
    EXPECT_EQ(library::LogotipoEmpresa(testing_support::conexaoSuite()), nullptr);

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture is encoded in memory and sent as hex digits, so its bytes can travel inside the
    // SQL text.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    exec("update norva_fis.empresa set logotipo = decode('" + QString::fromLatin1(png.toHex()) +
         "', 'hex') where codigo_empresa = 9001");
    const auto logo = library::LogotipoEmpresa(testing_support::conexaoSuite());
    // Stops the test here on null, because the next line dereferences the picture.
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(3, 2));

    // Bytes that do not decode as an image count as no logo and raise no error.
    exec("update norva_fis.empresa set logotipo = 'not a picture' where codigo_empresa = 9001");
    EXPECT_EQ(library::LogotipoEmpresa(testing_support::conexaoSuite()), nullptr);
}

TEST_F(DatabaseFunctions, KeyListTakesEachValueKindInItsColumn) {
    // Starts from an empty list, since the counts and the joined text below cover every row under
    // the key.
    stationExec("delete from norva.clausula_in");
    library::InsereClausulaIn(testing_support::conexaoSuite(), 9, db::Variant(qint64(15)));
    library::InsereClausulaIn(testing_support::conexaoSuite(), 9, db::Variant(2.75));
    library::InsereClausulaIn(testing_support::conexaoSuite(), 9, db::Variant(QDate(2026, 12, 15)));
    library::InsereClausulaIn(testing_support::conexaoSuite(), 9, db::Variant(QString("abc")));
    library::InsereClausulaIn(testing_support::conexaoSuite(), 8, db::Variant(qint64(1)));
    // Each row is shown as number|date|text with "-" for null, so the text proves that a value
    // fills its own column and leaves the other two empty. PostgreSQL sorts nulls last: 2.75 and
    // 15 come first, then the date, then "abc". The row under key 8 is filtered out.
    EXPECT_EQ(
        scalar("select string_agg(coalesce(numero::text, '-') || '|' || coalesce(to_char(data, "
               "'YYYY-MM-DD'), '-') || '|' || coalesce(caracter, '-'), ',' order by numero, "
               "data, caracter) from norva.clausula_in where chave = 9"),
        "2.75|-|-,15|-|-,-|2026-12-15|-,-|-|abc");
    EXPECT_THROW(
        {
            try {
                library::InsereClausulaIn(testing_support::conexaoSuite(), 9, db::Variant(true));
            } catch (const LibraryError& e) {
                // The message is checked here and the error thrown on, so that the surrounding
                // macro can check its type.
                EXPECT_EQ(e.message(), "Tipo de dado inválido!");
                throw;
            }
        },
        LibraryError);
    // The refused boolean must not have left a row behind, so the count is still the four values
    // inserted above.
    EXPECT_EQ(scalar("select count(*) from norva.clausula_in where chave = 9"), "4");

    // Deleting works by key: the four rows under 9 go and the one under 8 stays.
    library::ApagaClausulaIn(testing_support::conexaoSuite(), 9);
    EXPECT_EQ(scalar("select count(*) from norva.clausula_in where chave = 9"), "0");
    EXPECT_EQ(scalar("select count(*) from norva.clausula_in where chave = 8"), "1");
}

TEST(HexParaTexto, PairsOfDigitsReadAsLittleEndianUtf16) {
    // The low byte comes first: 41 00 is U+0041, "A", and 42 00 is "B". Input that does not fill a
    // whole unit adds nothing, so "410042" loses its lone byte 42 and "4100420" loses that byte
    // and the odd digit. The pair "zz" is not hex and adds no character either.
    EXPECT_EQ(library::HexParaTexto("41004200"), "AB");
    EXPECT_EQ(library::HexParaTexto("410042"), "A");
    EXPECT_EQ(library::HexParaTexto("4100420"), "A");
    EXPECT_EQ(library::HexParaTexto("e700e300"), "çã");
    EXPECT_EQ(library::HexParaTexto("4100zz00"), "A");
    EXPECT_EQ(library::HexParaTexto(""), "");
}

TEST_F(DatabaseFunctions, LayoutUsageIsStampedOnTheNamedConnection) {
    exec("insert into norva_ven.layout_exp(id_layout_exp, descricao) values (9001, 'teste')");
    library::SetarDataUtilizacaoLayout(db::connection("DATA_BASE"), 9001);
    // PostgreSQL writes a true boolean as "t" in text form.
    EXPECT_EQ(scalar("select data_utilizacao is not null from norva_ven.layout_exp where "
                     "id_layout_exp = 9001"),
              "t");
}

} // namespace
