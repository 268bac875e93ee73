/*
 * Prints the rows of a query as an A4 table with a header, column titles and a footer on every
 * page. The work runs in two passes: desenhar first copies and measures all rows and shares them
 * out among pages, then paints page after page from that plan. Sizes are written in millimetres
 * and turned into device pixels by the printer's resolution. BeforePrint has to run before
 * desenhar, because it fills the two labels that the header paints.
 */
#include "dialogs/relatorio_inconsistencias.h"

#include "platform/db/query.h"
#include "platform/os/format_settings.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <vector>

namespace dialogs {

namespace {
// Millimetres inside the margins of A4.
constexpr double kMargem = 10.0;
// The painter's origin lies inside the margins, so x runs from 0 to 190 (210 - 20) and y from 0 to
// 277 (297 - 20).
constexpr double kLargura = 210.0 - 2 * kMargem;
constexpr double kAltura = 297.0 - 2 * kMargem;
// Detail rows start below this header and end where the footer begins, from 30 to 267 mm (277 -
// 10), which leaves them 237 mm.
constexpr double kCabecalho = 30.0;
constexpr double kRodape = 10.0;
constexpr double kLinhaMinima = 5.0;
// Blank space kept on each side of a cell's text; the measured width loses it twice.
constexpr double kRecuo = 0.8;

// titulo is the untranslated key and campo the query's field name. largura is in millimetres, and
// 0 means the width that is left over.
struct Coluna {
    const char* titulo;
    const char* campo;
    double largura;
};
// The description takes what the other columns leave.
constexpr const char* kContexto = "dialogs::RelatorioInconsistencias";
// The fixed widths add up to 116, so the description gets 190 - 116 = 74 mm. Only one entry may
// have width 0: a second one would be given the same remainder and the table would run off the
// page.
constexpr std::array<Coluna, 6> kColunas{
    {{QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Empresa"), "CODIGO_EMPRESA", 16.0},
     {QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Data"), "DATA", 32.0},
     {QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Chave"), "CHAVE", 24.0},
     {QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Espécie"), "ESPECIE", 16.0},
     {QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Documento"), "DOCUMENTO", 28.0},
     {QT_TRANSLATE_NOOP("dialogs::RelatorioInconsistencias", "Descrição"), "DESCRICAO_ERRO", 0.0}}};

// The table holds source texts only; translating at paint time follows the language in use then.
QString traduzido(const char* texto) {
    return QCoreApplication::translate(kContexto, texto);
}

double larguraColuna(std::size_t c) {
    if (kColunas[c].largura > 0)
        return kColunas[c].largura;
    double outras = 0;
    for (const Coluna& col : kColunas)
        outras += col.largura;
    return kLargura - outras;
}

QFont arial(double pontos, bool negrito = false) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

// Measuring and painting must use the same flags, or the text would wrap differently from the
// height reserved for it. Lines may break inside a word, so a long code without spaces stays in
// its column.
constexpr int kQuebra = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

struct Linha {
    std::array<QString, kColunas.size()> textos;
    double altura = 0; // device pixels
};
} // namespace

// Both texts are held by reference, like the query: the caller's strings must outlive the report,
// and a temporary must not be passed.
RelatorioInconsistencias::RelatorioInconsistencias(db::Query& dados, const QString& empresa,
                                                   const QString& periodo)
    : dados_(dados)
    , empresa_(empresa)
    , periodo_(periodo) {}

QPageLayout RelatorioInconsistencias::layoutPagina() const {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargem, kMargem, kMargem, kMargem), QPageLayout::Millimeter);
}

// Overwrites the public labels, so a text set on them directly lasts only until the next print.
void RelatorioInconsistencias::BeforePrint() {
    ppLabelEmpresa = empresa_;
    ppLabelPeriodo = periodo_;
}

void RelatorioInconsistencias::desenhar(QPainter& painter, QPrinter& printer) {
    // 25.4 mm make an inch: at 300 dpi one millimetre is about 11.8 pixels.
    const double ppmm = printer.resolution() / 25.4;
    auto mm = [ppmm](double v) { return v * ppmm; };
    QPaintDevice* device = painter.device();
    const QFont fonteTitulo = arial(14, true);
    const QFont fonteCabecalho = arial(9, true);
    const QFont fonteDetalhe = arial(8);
    // Metrics are taken for the printer, not the screen, so that row heights come out in the same
    // pixels the painter uses.
    const QFontMetricsF medidas(fonteDetalhe, device);

    // A row is as tall as its longest text: a description is printed whole.
    std::vector<Linha> linhas;
    for (dados_.first(); !dados_.eof(); dados_.next()) {
        Linha l;
        double altura = mm(kLinhaMinima);
        for (std::size_t c = 0; c < kColunas.size(); ++c) {
            l.textos[c] = dados_.fieldByName(QLatin1String(kColunas[c].campo)).asString();
            // The height of 1e7 is no real limit: only the width makes the text wrap. For the
            // description that is 74 - 1.6 = 72.4 mm.
            const QRectF caixa(0, 0, mm(larguraColuna(c) - 2 * kRecuo), 1e7);
            altura = std::max(altura, medidas.boundingRect(caixa, kQuebra, l.textos[c]).height() +
                                          mm(2 * kRecuo));
        }
        l.altura = altura;
        linhas.push_back(std::move(l));
    }
    // Reading ran the query to its end; this puts it back on the first row.
    dados_.first();

    const double inicio = mm(kCabecalho);
    const double fim = mm(kAltura - kRodape);
    // Starting with one page means that an empty query still prints header and footer.
    std::vector<std::vector<const Linha*>> paginas(1);
    double y = inicio;
    for (const Linha& l : linhas) {
        // A row is never split. The check for an empty page lets a row taller than the whole area
        // stay on its own page instead of leaving a blank one before it.
        if (y + l.altura > fim && !paginas.back().empty()) {
            paginas.emplace_back();
            y = inicio;
        }
        // Pages point into linhas, which must not grow or move from here on.
        paginas.back().push_back(&l);
        y += l.altura;
    }

    // Taken once, so that all pages carry the same date even when printing passes midnight.
    const QString emissao =
        platform::dateToStr(emissaoFixa_.isValid() ? emissaoFixa_ : QDate::currentDate());
    const QPen regua(Qt::black, mm(0.3));
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        // The printer already stands on its first page, so a new one is asked for only between
        // pages.
        if (p > 0)
            printer.newPage();
        painter.setPen(Qt::black);
        painter.setFont(fonteTitulo);
        painter.drawText(QRectF(0, 0, mm(kLargura), mm(9)), Qt::AlignCenter,
                         QCoreApplication::translate("dialogs::RelatorioInconsistencias",
                                                     "Relação Inconsistências Contabilização"));
        painter.setFont(fonteCabecalho);
        painter.drawText(
            QRectF(0, mm(11), mm(kLargura), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
            QCoreApplication::translate("dialogs::RelatorioInconsistencias", "Empresa: ") +
                ppLabelEmpresa);
        painter.drawText(
            QRectF(0, mm(16), mm(kLargura), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
            QCoreApplication::translate("dialogs::RelatorioInconsistencias", "Período: ") +
                ppLabelPeriodo);
        painter.setPen(regua);
        painter.drawLine(QPointF(0, mm(22.5)), QPointF(mm(kLargura), mm(22.5)));
        painter.drawLine(QPointF(0, mm(kCabecalho - 0.5)),
                         QPointF(mm(kLargura), mm(kCabecalho - 0.5)));
        painter.setPen(Qt::black);
        double x = 0;
        for (std::size_t c = 0; c < kColunas.size(); ++c) {
            painter.drawText(QRectF(x + mm(kRecuo), mm(23), mm(larguraColuna(c)), mm(6)),
                             Qt::AlignLeft | Qt::AlignVCenter, traduzido(kColunas[c].titulo));
            x += mm(larguraColuna(c));
        }

        painter.setFont(fonteDetalhe);
        // Repeats the steps of the page split, so each row lands where it was planned.
        y = inicio;
        for (const Linha* l : paginas[p]) {
            x = 0;
            for (std::size_t c = 0; c < kColunas.size(); ++c) {
                painter.drawText(QRectF(x + mm(kRecuo), y + mm(kRecuo),
                                        mm(larguraColuna(c) - 2 * kRecuo), l->altura),
                                 kQuebra, l->textos[c]);
                x += mm(larguraColuna(c));
            }
            y += l->altura;
        }

        const QRectF rodape(0, mm(kAltura - kRodape), mm(kLargura), mm(kRodape));
        painter.setPen(regua);
        painter.drawLine(rodape.topLeft(), rodape.topRight());
        painter.setPen(Qt::black);
        painter.drawText(
            rodape, Qt::AlignLeft | Qt::AlignVCenter,
            QCoreApplication::translate("dialogs::RelatorioInconsistencias", "Emissão: ") +
                emissao);
        painter.drawText(
            rodape, Qt::AlignRight | Qt::AlignVCenter,
            QCoreApplication::translate("dialogs::RelatorioInconsistencias", "Pag.: %1")
                .arg(p + 1));
    }
}

} // namespace dialogs
