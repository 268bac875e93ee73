/*
 * Checks the label preview of produced boxes at two levels. The first fixture calls the preview
 * function and the layout code directly, compares the label program with stored text or expected
 * fragments, and reads the barcode back from the drawn pixels. The second clicks rows in the
 * station window's grid and checks what the preview window shows. Both insert the same three rows:
 * 501 and 502 point to booked boxes, and 503 is a rejection with no box.
 */
#include "labels/parametros_etiqueta.h"
#include "library/database_functions.h"
#include "linha_de_teste.h"
#include "station/labels/previa_etiqueta_caixa.h"
#include "support/test_database.h"
#include "ui/station/producao_grid_model.h"
#include "ui/station/tf_previa_etiqueta.h"
#include "zpl/label_images.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using testing_support::decodeSymbols;

// Two booked boxes of line 4 and one rejected: a picanha on an order item whose layout is
// the ZPL template 800, a costela whose item prints the field-list layout 801.
const char* const kCaixas =
    "insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
    "sequencial_produto, peso, quantidade, tara_total, data_impressa, data_validade, id_idioma, "
    "id_linha_producao, codigo_sif, id_tabela_pcp, id_item_tabela_pcp) values "
    "(9001, '00000900104', '2026-03-02', 1001, 20.15, 10, 1.2, '2026-03-02', '2026-04-16', 14, 4, "
    "4271, 1000, 10001), "
    "(9002, '00000900105', '2026-03-02', 1003, 18.4, 4, 1.0, '2026-03-02', '2026-04-16', 14, 4, "
    "4271, 1001, 10012); "
    "insert into norva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, "
    "id_pre_etiqueta, id_lote_entrada, data_criacao, mensagem_erro) values "
    "(501, 4, 1000000001, 9001, current_date + time '08:00', 'Gerado Lote Entrada'), "
    "(502, 4, 1000000003, 9002, current_date + time '08:01', 'Gerado Lote Entrada'), "
    "(503, 4, 1000000002, null, current_date + time '08:02', 'ERROR_0009: Peso acima do "
    "limite máximo do produto')";

// Renders are kept beside the test for a look, and copied to docs/ by hand.
void guardar(const QImage& imagem, const QString& nome) {
    imagem.save(QDir::current().filePath(nome));
}

// When the comparison cannot be made, the reason is printed in the style of a skipped test and the
// calling test carries on with its other checks.
void compararComReferencia(const QString& programa, const QImage& nossa, int pontosPorMm) {
    QString motivo;
    if (!testing_support::expectLikeReference(programa, nossa, pontosPorMm, {}, &motivo))
        std::cout << "[ SKIPPED  ] comparison with the independent renderer: "
                  << motivo.toStdString() << '\n';
}

class PreviaEtiqueta : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(QString::fromUtf8(kCaixas));
    }

    // Returns the message of the exception, read as UTF-8 because of its accents, or an empty
    // string when the preview succeeds. The callers expect some text, so an unexpected success
    // fails their checks.
    QString erroDe(double id) {
        try {
            station::previaEtiquetaCaixa(testing_support::conexaoSuite(), id);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Deletes before inserting, so it can be called again and again in one test and still leave a
    // single row for this station, with the fixed id 9901.
    void resolucaoDaEstacao(const char* codigo) {
        exec(QStringLiteral("delete from norva_pcp.parametro_balanca where estacao = '%1'; "
                            "insert into norva_pcp.parametro_balanca (id_parametro_balanca, "
                            "codigo_empresa, estacao, resolucao_impressora_zebra) values (9901, 1, "
                            "'%1', '%2')")
                 .arg(library::NomeEstacao(), QString::fromLatin1(codigo)));
    }
};

// The template layout's label is the one printed at booking (the stored golden label),
// drawn at the station's resolution; nothing is sent, stamped or written meanwhile.
TEST_F(PreviaEtiqueta, ABookedBoxShowsItsTemplateLabelAtTheStationsResolution) {
    // Three counts joined into one text and compared again at the end. A new box, a new production
    // row or a newly stamped layout would each change it.
    const QString antes = scalar(QStringLiteral(
        "select (select count(*) from norva_pcp.lote_entrada) || '/' || (select count(*) from "
        "norva_pcp.producao_automatica) || '/' || (select count(*) from norva_ven.layout_exp "
        "where data_utilizacao is not null)"));
    struct Caso {
        const char* codigo;
        const char* golden;
        QSize tamanho;
    };
    // The sizes are a label of 4 by 6 inches at each resolution: 4 x 203 = 812 and 6 x 203 = 1218
    // dots, then 1200 x 1800 at 300 dpi and 2400 x 3600 at 600 dpi.
    const Caso casos[] = {
        {"1", "caixa_203dpi.zpl", {812, 1218}},
        {"2", "caixa_300dpi.zpl", {1200, 1800}},
        {"3", "caixa_600dpi.zpl", {2400, 3600}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        resolucaoDaEstacao(c.codigo);
        // The resolution row must be stored before this call, since the preview takes no
        // resolution argument.
        const station::PreviaEtiquetaCaixa previa =
            station::previaEtiquetaCaixa(testing_support::conexaoSuite(), 501);
        EXPECT_EQ(previa.numeroCaixa, QStringLiteral("00000900104"));
        QFile golden(QStringLiteral(STATION_LABEL_GOLDEN_DIR "/") + QString::fromLatin1(c.golden));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(previa.programa.texto, QString::fromUtf8(golden.readAll()));
        ASSERT_EQ(previa.etiquetas.size(), 1u);
        const QImage& imagem = previa.etiquetas.front().image;
        EXPECT_EQ(imagem.size(), c.tamanho);
        EXPECT_TRUE(previa.etiquetas.front().warnings.isEmpty());
        // Reading the barcode from the pixels shows that the drawing is usable, which the equal
        // program text alone would not prove.
        EXPECT_EQ(decodeSymbols(imagem, false),
                  QStringList{QStringLiteral("CODE-128:00000900104")});
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses. The value 8 below is dots per millimetre, which matches 203 dpi (8 x 25.4 =
        // 203.2).
        if (c.codigo == std::string_view("1")) {
            compararComReferencia(previa.programa.texto, imagem, 8);
            guardar(imagem, QStringLiteral("label-layout-800.png"));
        }
    }
    EXPECT_EQ(scalar(QStringLiteral(
                  "select (select count(*) from norva_pcp.lote_entrada) || '/' || (select "
                  "count(*) from norva_pcp.producao_automatica) || '/' || (select count(*) from "
                  "norva_ven.layout_exp where data_utilizacao is not null)")),
              antes);
}

// A field-list layout's label as the database renders it, its lines joined as the port
// sender joins them.
TEST_F(PreviaEtiqueta, AFieldListLayoutsLabelIsRenderedByTheDatabase) {
    // Row 502 leads to box 9002, whose weight of 18.4 and quantity of 4 must appear in the text as
    // 18,400 kg and 4 pieces.
    const station::PreviaEtiquetaCaixa previa =
        station::previaEtiquetaCaixa(testing_support::conexaoSuite(), 502);
    EXPECT_TRUE(previa.programa.texto.startsWith(QStringLiteral("^XA^CI28^PW812^LL1218")));
    EXPECT_TRUE(previa.programa.texto.contains(QStringLiteral("^FDCostela")));
    EXPECT_TRUE(previa.programa.texto.contains(QStringLiteral("Líquido 18,400 kg  Peças 4^FS")));
    EXPECT_TRUE(previa.programa.texto.endsWith(QStringLiteral("^XZ")));
    ASSERT_EQ(previa.etiquetas.size(), 1u);
    const QImage& imagem = previa.etiquetas.front().image;
    EXPECT_EQ(decodeSymbols(imagem, false), QStringList{QStringLiteral("CODE-128:00000900105")});
    compararComReferencia(previa.programa.texto, imagem, 8);
    guardar(imagem, QStringLiteral("label-layout-801.png"));
}

// The demo's error label (layout 900) of the rejected row, made as the error label
// request makes it, drawn and read back.
TEST_F(PreviaEtiqueta, TheErrorLayoutDrawsItsMessageBlockAndKey) {
    labels::TParametrosEtiquetaList lista(testing_support::conexaoSuite(),
                                          [](const QString&, const QString&) {});
    // A rejected row has no box number, so the id of the production row is passed under this name,
    // and it is what the barcode must read back as.
    lista.Add(QStringLiteral("NUMERO_CAIXA"), db::Variant(QStringLiteral("503")), labels::ftString);
    const std::vector<QString> programas = lista.MontarLayout({}, QStringLiteral("1"), 900);
    ASSERT_EQ(programas.size(), 1u);
    EXPECT_TRUE(programas.front().contains(QStringLiteral("^FDERROR_0009: Peso acima")));
    const std::vector<zpl::RenderedLabel> etiquetas = zpl::renderProgram(programas.front(), 8);
    ASSERT_EQ(etiquetas.size(), 1u);
    EXPECT_EQ(decodeSymbols(etiquetas.front().image, false),
              QStringList{QStringLiteral("CODE-128:503")});
    compararComReferencia(programas.front(), etiquetas.front().image, 8);
    guardar(etiquetas.front().image, QStringLiteral("label-layout-900.png"));
    // PostgreSQL gives a true boolean as the text t. Building the label must leave the layout
    // without a date of use.
    EXPECT_EQ(scalar(QStringLiteral("select data_utilizacao is null from norva_ven.layout_exp "
                                    "where id_layout_exp = 900")),
              QStringLiteral("t"));
}

// Row 503 exists but has no box, and 999 is no row at all; both get the same message. Row 501 has
// a box, so it gets past that check and fails on its layout instead.
TEST_F(PreviaEtiqueta, ARowWithoutABookedBoxOrWithoutALayoutSaysWhy) {
    EXPECT_TRUE(erroDe(503).contains(QStringLiteral("caixa rejeitada não tem etiqueta")));
    EXPECT_TRUE(erroDe(999).contains(QStringLiteral("caixa rejeitada não tem etiqueta")));
    // An order item without a layout makes no label, as at booking (layout 0).
    exec("update norva_pcp.item_tabela_pcp set id_layout_exp = null where id_item_tabela_pcp = "
         "10001");
    EXPECT_EQ(erroDe(501), QStringLiteral("Verifique a existência do Layout Informado(0)!"));
}

class JanelaPreviaEtiqueta : public testing_support::JanelaTest {
protected:
    // The rows are stored before the test opens the window, and their current date puts them among
    // the day's rows.
    void SetUp() override {
        JanelaTest::SetUp();
        exec(QString::fromUtf8(kCaixas));
    }

    // Finds the row by id, so the tests do not depend on the grid's sort order. Returns -1 when
    // the id is not listed, which the test rules out before it clicks.
    int linhaDaGrade(double id) {
        for (int i = 0; i < janela->gridModel()->rowCount(); ++i) {
            if (janela->gridModel()->campo(i, QStringLiteral("id_producao_automatica")).toFloat() ==
                id)
                return i;
        }
        return -1;
    }

    // Scrolls first, because the click goes to a position in the viewport and a row outside the
    // visible part could not be hit. The event is sent to the viewport, since that is the widget
    // that receives the mouse in an item view.
    void clicar(int linha) {
        const QModelIndex indice = janela->gridModel()->index(linha, 0);
        janela->cxGrid1->scrollTo(indice);
        QTest::mouseClick(janela->cxGrid1->viewport(), Qt::LeftButton, {},
                          janela->cxGrid1->visualRect(indice).center());
    }
};

// The operator clicks a booked row: its label opens beside the window, readable; a
// rejected row then says it has none.
TEST_F(JanelaPreviaEtiqueta, SelectingABookedRowShowsItsLabel) {
    abrir();
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    janela->btnatualizarClick();
    const int gerada = linhaDaGrade(501);
    const int rejeitada = linhaDaGrade(503);
    ASSERT_GE(gerada, 0);
    ASSERT_GE(rejeitada, 0);

    // This click comes first on purpose: with no preview open yet, a rejected row must not create
    // one. The last click of the test covers the same row with the preview already open.
    clicar(rejeitada);
    EXPECT_EQ(janela->previaEtiqueta(), nullptr) << "a rejected row opens nothing";

    clicar(gerada);
    ui::TF_PreviaEtiqueta* previa = janela->previaEtiqueta();
    ASSERT_NE(previa, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(previa));
    EXPECT_EQ(previa->windowTitle(), QStringLiteral("Etiqueta da caixa 00000900104"));
    // This is the label at its full size in dots, not the scaled picture on screen, so reading its
    // barcode does not depend on the size of the window.
    EXPECT_EQ(previa->etiqueta().size(), QSize(812, 1218));
    EXPECT_EQ(decodeSymbols(previa->etiqueta(), false),
              QStringList{QStringLiteral("CODE-128:00000900104")});
    // The label fills the window's space, keeping its proportions.
    const QPixmap mostrada = previa->imagem()->pixmap();
    ASSERT_FALSE(mostrada.isNull());
    // The tolerance of 0.01 leaves room for rounding the scaled sides to whole pixels.
    EXPECT_NEAR(double(mostrada.width()) / mostrada.height(), 812.0 / 1218.0, 0.01);
    const QSize espaco = previa->imagem()->size();
    EXPECT_LE(mostrada.width(), espaco.width());
    EXPECT_LE(mostrada.height(), espaco.height());
    // Only the side that limits the scaling has to come near the edge. In a space of 400 by 900
    // the label would be 400 by 600: the width passes, and the empty strip in the height is
    // allowed.
    EXPECT_TRUE(mostrada.width() >= espaco.width() - 40 ||
                mostrada.height() >= espaco.height() - 40);
    EXPECT_TRUE(previa->aviso()->text().isEmpty());
    guardar(previa->grab().toImage(), QStringLiteral("label-preview-window.png"));

    // The pointer from the first click is used again, so the open window must take over the new
    // box.
    clicar(linhaDaGrade(502));
    EXPECT_EQ(previa->windowTitle(), QStringLiteral("Etiqueta da caixa 00000900105"));

    // With the preview open, a rejected row must clear both the image and the picture on screen,
    // so that the label of the previous box is not taken for this one.
    clicar(rejeitada);
    EXPECT_TRUE(previa->etiqueta().isNull());
    EXPECT_TRUE(previa->imagem()->pixmap().isNull());
    EXPECT_EQ(previa->aviso()->text(), QStringLiteral("Caixa rejeitada: não tem etiqueta."));
}

} // namespace
