/*
 * Prints stored label layouts against a test database and checks the filled text, the destination
 * or the error raised. Each test builds a parameter list through the fixture, adds the values the
 * layout's query asks for and calls ImprimirLayout. A callback given to the list collects what
 * would be sent, so the tests look at the collected labels instead of a printer. The box row
 * inserted during set-up is the one layout 800 finds by its number, and its label is compared with
 * a stored file for each resolution.
 */
#include "labels/parametros_etiqueta.h"
#include "support/test_database.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using labels::TParametrosEtiquetaList;

struct Enviada {
    QString texto;
    QString destino;
};

// Template layouts printed on the real schema with the demo plant's layouts; the labels
// are caught where the output channel would take them.
class ImprimirLayout : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A box with fixed dates, so that its labels can be compared with stored files.
        exec("insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
             "sequencial_produto, peso, quantidade, tara_total, data_impressa, data_validade, "
             "id_idioma, id_linha_producao, codigo_sif) values (9001, '00000900104', "
             "'2026-03-02', 1001, 20.15, 10, 1.2, '2026-03-02', '2026-04-16', 14, 4, 4271)");
    }

    // The callback keeps a pointer to the fixture, so a list must not outlive its test. Lists made
    // in the same test share one collection, and a new list does not empty it.
    TParametrosEtiquetaList lista() {
        return TParametrosEtiquetaList(testing_support::conexaoSuite(),
                                       [this](const QString& texto, const QString& destino) {
                                           enviadas.push_back({texto, destino});
                                       });
    }

    // Gives the text of the exception, or an empty string when nothing was raised, so a call that
    // wrongly succeeds also fails the comparison with the expected message.
    QString erroDe(TParametrosEtiquetaList& l, const QString& sql, const QString& resolucao,
                   double id) {
        try {
            l.ImprimirLayout(QStringLiteral("LPT1"), sql, resolucao, id);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Answers "t" once the layout has a date of use and "f" before that, as the database writes a
    // boolean as text.
    QString usos(double id) {
        return scalar(QStringLiteral("select data_utilizacao is not null from norva_ven.layout_exp "
                                     "where id_layout_exp = %1")
                          .arg(id));
    }

    std::vector<Enviada> enviadas;
};

// The stored label; with STATION_UPDATE_GOLDEN=1 the label just made is stored instead
// (review the difference before committing it).
QString golden(const QString& nome, const QString& atual) {
    QFile f(QStringLiteral(STATION_LABEL_GOLDEN_DIR "/") + nome);
    // In update mode the new text is returned as it is, so the caller's comparison passes. If the
    // file cannot be opened for writing, control falls through to the normal read.
    if (qEnvironmentVariableIntValue("STATION_UPDATE_GOLDEN") == 1 &&
        f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(atual.toUtf8());
        return atual;
    }
    // The returned text differs from a real label, so the comparison fails and its output names
    // the file that is needed.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden file %1)").arg(nome);
    return QString::fromUtf8(f.readAll());
}

TEST_F(ImprimirLayout, TheBoxLabelAtEachResolutionIsTheStoredOne) {
    for (const auto& [codigo, arquivo] :
         {std::pair{"1", "caixa_203dpi.zpl"}, std::pair{"2", "caixa_300dpi.zpl"},
          std::pair{"3", "caixa_600dpi.zpl"}}) {
        SCOPED_TRACE(arquivo);
        // Without this the second pass would count two labels and stop at the size check.
        enviadas.clear();
        TParametrosEtiquetaList l = lista();
        l.Add(QStringLiteral("NUMERO_CAIXA"), db::Variant(QStringLiteral("00000900104")),
              labels::ftString);
        // No query is passed, so the one stored with layout 800 runs.
        ASSERT_TRUE(l.ImprimirLayout(QStringLiteral("LPT1"), {}, QString::fromLatin1(codigo), 800));
        ASSERT_EQ(enviadas.size(), 1u);
        EXPECT_EQ(enviadas[0].destino, QStringLiteral("LPT1"));
        EXPECT_EQ(enviadas[0].texto, golden(QString::fromLatin1(arquivo), enviadas[0].texto));
    }
    // Printing also marks the layout as used.
    EXPECT_EQ(usos(800), "t");
}

TEST_F(ImprimirLayout, TheStationsResolutionChoosesTheTemplateAndNoRowMeans203Dpi) {
    TParametrosEtiquetaList l = lista();
    // The name is given in lower case although the layout's query calls it NUMERO_CAIXA; the
    // lookup must ignore case.
    l.Add(QStringLiteral("numero_caixa"), db::Variant(QStringLiteral("00000900104")),
          labels::ftString);
    // With neither a resolution argument nor a station row, the 203 dpi template is the fallback.
    // Its width of 812 dots is 4 inches at 203 dots per inch.
    exec("delete from norva_pcp.parametro_balanca");
    ASSERT_TRUE(l.ImprimirLayout(QStringLiteral("X"), {}, {}, 800));
    ASSERT_EQ(enviadas.size(), 1u);
    EXPECT_TRUE(enviadas[0].texto.contains("^PW812"));
}

TEST_F(ImprimirLayout, EveryRowGivesOneLabel) {
    TParametrosEtiquetaList l = lista();
    l.Add(QStringLiteral("NUMERO_CAIXA"), db::Variant(QStringLiteral("x")), labels::ftString);
    // A parameter that the query does not mention must be accepted without an error.
    l.Add(QStringLiteral("NAO_USADO"), db::Variant(1), labels::ftInteger);
    // A query passed by the caller replaces the stored one. The rows are 1, 2 and 3, so the third
    // label carries 3 in its field. The condition is there to use the parameter and filters
    // nothing, and the :: casts must not be read as parameters.
    const QString tresLinhas =
        QStringLiteral("select g::text as \"NUMERO_CAIXA\" from generate_series(1, 3) g where "
                       ":NUMERO_CAIXA::text is not null");
    ASSERT_TRUE(l.ImprimirLayout(QStringLiteral("X"), tresLinhas, QStringLiteral("2"), 800));
    ASSERT_EQ(enviadas.size(), 3u);
    EXPECT_TRUE(enviadas[2].texto.contains("^FD3^FS"));
}

// A call that would send no label is a failed label, never a printed one: the box must
// not be booked as labelled when nothing reached the printer.
TEST_F(ImprimirLayout, ACallThatWouldSendNoLabelRaises) {
    // This query gives one row even for an empty number, unlike that of layout 800. It therefore
    // reaches the later check, where the template is filled but the result is blank.
    exec("insert into norva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, "
         "layout_etiqueta) values (7101, 'Vazio', 1, 1, "
         "'select cast(:NUMERO_CAIXA as text) as \"N\"', '<<N>>')");
    struct Caso {
        const char* nome;
        double layout;
        const char* numeroCaixa;
        const char* resolucao;
        QString erro;
    };
    const std::vector<Caso> casos = {
        {"resolution code 7", 800, "00000900104", "7",
         QStringLiteral("Resolução da impressora (7) inválida para o Layout Etiqueta (800): use 1 "
                        "(203 dpi), 2 (300 dpi) ou 3 (600 dpi). Por favor verifique.")},
        {"resolution code 0", 800, "00000900104", "0",
         QStringLiteral("Resolução da impressora (0) inválida para o Layout Etiqueta (800): use 1 "
                        "(203 dpi), 2 (300 dpi) ou 3 (600 dpi). Por favor verifique.")},
        {"empty box number", 800, "", "1",
         QStringLiteral("Etiqueta não impressa: o Comando SQL do Layout Etiqueta (800) não "
                        "retornou dados. Por favor verifique.")},
        {"box that does not exist", 800, "99999999999", "1",
         QStringLiteral("Etiqueta não impressa: o Comando SQL do Layout Etiqueta (800) não "
                        "retornou dados. Por favor verifique.")},
        {"label blank once filled", 7101, "", "1",
         QStringLiteral("Etiqueta não impressa: o Código ZPL 203 dpi do Layout Etiqueta (7101) "
                        "ficou vazio depois de preenchido. Por favor verifique.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        enviadas.clear();
        TParametrosEtiquetaList l = lista();
        l.Add(QStringLiteral("NUMERO_CAIXA"), db::Variant(QString::fromUtf8(caso.numeroCaixa)),
              labels::ftString);
        EXPECT_EQ(erroDe(l, {}, QString::fromLatin1(caso.resolucao), caso.layout), caso.erro);
        // The error has to come before anything is handed to the output channel.
        EXPECT_TRUE(enviadas.empty());
    }
}

// The steps share one list and one database, so their order matters: every change to a layout
// stays in force for the calls after it.
TEST_F(ImprimirLayout, EachProblemRaisesItsText) {
    TParametrosEtiquetaList l = lista();
    EXPECT_EQ(erroDe(l, {}, QStringLiteral("1"), 15),
              QStringLiteral("Layout Etiqueta (15) não localizado. Por favor verifique."));
    // A query made only of a space and a tab counts as empty.
    exec("update norva_ven.layout_exp set sql = ' \t' where id_layout_exp = 900");
    EXPECT_EQ(erroDe(l, {}, QStringLiteral("1"), 900),
              QStringLiteral("O campo Comando SQL do Layout Etiqueta (900) está vazio. Por favor "
                             "verifique."));
    // Only the 600 dpi template is emptied. Code 3 fails here, while code 1 on the same layout
    // gets past this check and fails on its parameter below.
    exec("update norva_ven.layout_exp set layout_etiqueta_600dpi = '' where id_layout_exp = 800");
    EXPECT_EQ(erroDe(l, {}, QStringLiteral("3"), 800),
              QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (800) está vazio. "
                             "Por favor verifique."));
    // The list still has no parameters, so the name in the query cannot be matched.
    EXPECT_EQ(erroDe(l, {}, QStringLiteral("1"), 800),
              QStringLiteral("Parâmetro (NUMERO_CAIXA) informado no SQL do Layout de Etiqueta "
                             "(800) não previsto na Rotina de Impressão"));
    // The name is now found, but "doze" cannot be turned into an integer. The message reports the
    // name, the value and the type's number.
    l.Add(QStringLiteral("NUMERO_CAIXA"), db::Variant(QStringLiteral("doze")), labels::ftInteger);
    EXPECT_EQ(erroDe(l, {}, QStringLiteral("1"), 800),
              QStringLiteral("Atenção Problemas no parâmetro NUMERO_CAIXA com valor doze e tipo "
                             "de dados 3"));
    EXPECT_TRUE(enviadas.empty());
}

} // namespace
