#include "database/statement_catalog.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/test_database.h"
#include "ui/station/producao_grid_model.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using testing_support::DatabaseTest;

class ProducaoGridModelTest : public DatabaseTest {
protected:
    void abrir(db::Query& mainTable, double linha) {
        mainTable.close();
        mainTable.paramByName(QStringLiteral("data_criacao")).setAsDate(QDate::currentDate());
        mainTable.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linha);
        mainTable.open();
    }

    // Every grid column of every row, as the query itself reads its fields.
    static std::vector<std::vector<db::Variant>> lidas(db::Query& mainTable) {
        std::vector<std::vector<db::Variant>> linhas;
        for (mainTable.first(); !mainTable.eof(); mainTable.next()) {
            std::vector<db::Variant> linha;
            for (const ui::ColunaGrade& coluna : ui::colunasGrade())
                linha.push_back(mainTable.fieldByName(coluna.campo).value());
            linhas.push_back(linha);
        }
        return linhas;
    }

    static std::vector<std::vector<db::Variant>> doModelo(const ui::ProducaoGridModel& modelo) {
        std::vector<std::vector<db::Variant>> linhas;
        for (int r = 0; r < modelo.rowCount(); ++r) {
            std::vector<db::Variant> linha;
            for (const ui::ColunaGrade& coluna : ui::colunasGrade())
                linha.push_back(modelo.valor(r, coluna.campo));
            linhas.push_back(linha);
        }
        return linhas;
    }
};

// The window reopens MainTable for each refresh while the view may still paint the rows
// of the last load: the model keeps them, converted only when shown, equal to what the
// query reads.
TEST_F(ProducaoGridModelTest, KeepsTheRowsOfItsLoadWhileTheQueryIsReopenedOrClosed) {
    db::Query mainTable(testing_support::conexaoSuite());
    mainTable.setSql(database::statementSql(QStringLiteral("MainTable")));
    abrir(mainTable, 0);
    const auto todas = lidas(mainTable);
    ASSERT_GT(todas.size(), 1u);
    mainTable.moveTo(2);
    ui::ProducaoGridModel modelo;
    modelo.carregar(mainTable);
    EXPECT_EQ(mainTable.recNo(), 2) << "loading leaves the query's current row alone";
    // A row shown before the query moves on is converted once and kept.
    const QString primeira = modelo.data(modelo.index(0, 10)).toString();

    abrir(mainTable, 2);
    const auto daLinha2 = lidas(mainTable);
    ASSERT_LT(daLinha2.size(), todas.size());
    EXPECT_EQ(doModelo(modelo), todas);
    EXPECT_EQ(modelo.data(modelo.index(0, 10)).toString(), primeira);
    mainTable.close();
    EXPECT_EQ(doModelo(modelo), todas);

    abrir(mainTable, 2);
    modelo.carregar(mainTable);
    EXPECT_EQ(doModelo(modelo), daLinha2);
    mainTable.close();
    modelo.carregar(mainTable);
    EXPECT_EQ(modelo.rowCount(), 0) << "a closed query lists nothing";
}

TEST_F(ProducaoGridModelTest, AStatementWithoutAGridColumnIsRefusedAndTheRowsStay) {
    db::Query mainTable(testing_support::conexaoSuite());
    mainTable.setSql(database::statementSql(QStringLiteral("MainTable")));
    abrir(mainTable, 0);
    ui::ProducaoGridModel modelo;
    modelo.carregar(mainTable);
    const auto antes = doModelo(modelo);

    db::Query outra(testing_support::conexaoSuite());
    outra.setSql(QStringLiteral("select 1 as id_producao_automatica, 'x' as mensagem"));
    outra.open();
    EXPECT_THROW(modelo.carregar(outra), db::Error);
    EXPECT_EQ(doModelo(modelo), antes);
}

// The window reads the day a page at a time (newest first, the next page older than the
// last row shown): all the pages together are the rows the whole day's statement lists,
// the rows it leaves out (no such pre-label, not an automatic row) included.
TEST_F(ProducaoGridModelTest, PagesOfTheDayReadLikeTheWholeDay) {
    exec(QStringLiteral(
        "insert into norva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, "
        "id_pre_etiqueta, id_lote_entrada, data_criacao, mensagem_erro, id_tabela_pcp, "
        "origem_automatica) "
        "select 900000 + g, 1 + g % 3, case when g % 4 = 0 then null "
        "when g % 7 = 0 then 99999999 else (select min(id_pre_etiqueta) from "
        "norva_pcp.pre_etiqueta) end, null, current_date + g * interval '1 minute', "
        "'ERROR_0008: Peso abaixo do permitido', 1001, case when g % 5 = 0 then 0 else 1 end "
        "from generate_series(1, 40) g"));
    db::Query dia(testing_support::conexaoSuite());
    dia.setSql(database::statementSql(QStringLiteral("MainTable")));
    abrir(dia, 0);
    const auto todas = lidas(dia);
    ASSERT_GT(todas.size(), 20u);

    db::Query pagina(testing_support::conexaoSuite());
    pagina.setSql(database::statementSql(QStringLiteral("MainTablePagina")));
    ui::ProducaoGridModel modelo;
    const int linhas = 7;
    const auto abrirPagina = [&](double antes) {
        pagina.close();
        pagina.paramByName(QStringLiteral("data_criacao")).setAsDate(QDate::currentDate());
        pagina.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(0);
        pagina.paramByName(QStringLiteral("antes")).setAsFloat(antes);
        pagina.paramByName(QStringLiteral("linhas")).setAsInteger(linhas);
        pagina.open();
    };
    modelo.setProximaPagina([&] {
        abrirPagina(modelo.campo(modelo.rowCount() - 1, QStringLiteral("id_producao_automatica"))
                        .toFloat());
        modelo.acrescentar(pagina);
        modelo.setHaMais(pagina.recordCount() >= linhas);
    });
    abrirPagina(1e30);
    modelo.carregar(pagina);
    modelo.setHaMais(pagina.recordCount() >= linhas);
    EXPECT_EQ(modelo.rowCount(), linhas);
    int paginas = 1;
    while (modelo.canFetchMore({})) {
        modelo.fetchMore({});
        ++paginas;
    }
    EXPECT_EQ(paginas, int(todas.size()) / linhas + 1);
    EXPECT_EQ(doModelo(modelo), todas);
}

} // namespace
