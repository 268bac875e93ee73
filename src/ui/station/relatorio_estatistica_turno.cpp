/*
 * Prints the shift statistics on Letter paper, measured in millimetres. desenhar() draws the
 * heading, the table of shifts, the table of rejection codes and the footer in that order, all on
 * the painter it is given. Pagina holds the current height y: each table row moves it down, and a
 * row that would run into the footer's strip starts a new page first. The order matters because a
 * finished page cannot be drawn on again.
 */
#include "ui/station/relatorio_estatistica_turno.h"

#include "platform/os/format_settings.h"
#include "ui/station/colunas_estatistica.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <iterator>

namespace ui {

namespace {
// A landscape Letter sheet is 279.4 by 215.9 mm, which leaves 266.7 by 203.2 inside the margins.
// Rows stop 10 above the bottom, at 193.2.
constexpr double kMargem = 6.35;
constexpr double kLargura = 279.4 - 2 * kMargem;
constexpr double kAltura = 215.9 - 2 * kMargem;
constexpr double kRodape = 10;
constexpr double kLinha = 7;
constexpr double kRecuo = 1.2;
// Column widths of the shift table in millimetres (name, period, then the figures).
constexpr double kColunasTurno[] = {34, 50, 20, 22, 22, 30, 32, 32, 22};

// Callers wrap the text in QT_TRANSLATE_NOOP with this same context, so that the translation tools
// collect it; the lookup itself happens here.
QString traduzido(const char* texto) {
    return QCoreApplication::translate("ui::RelatorioEstatisticaTurno", texto);
}

QFont arial(double pontos, bool negrito = false) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

// Draws table rows in millimetres on the printer's device pixels, turning the page when
// the next row would pass the footer.
class Pagina {
public:
    // An inch is 25.4 mm, so a printer of 600 dots per inch gets about 23.6 dots per millimetre.
    Pagina(QPainter& painter, QPrinter& printer)
        : painter_(painter)
        , printer_(printer)
        , fator_(printer.resolution() / 25.4) {}

    double y = 0;

    QRectF mm(double x, double yy, double w, double h) const {
        return {x * fator_, yy * fator_, w * fator_, h * fator_};
    }
    // At y = 180 a row of 7 ends at 187 and fits, while a heading of 14 would end at 194 and does
    // not.
    bool cabe(double altura) const { return y + altura <= kAltura - kRodape; }
    void novaPagina() {
        printer_.newPage();
        ++paginas;
        y = 0;
    }
    // A heading row is shaded, bold and two lines high, so that no heading is cut off.
    void linhaTabela(const QStringList& textos, const std::vector<double>& larguras, bool titulo) {
        const double altura = titulo ? 2 * kLinha : kLinha;
        if (!cabe(altura))
            novaPagina();
        double x = 0;
        painter_.setFont(arial(9, titulo));
        // The widths decide how many cells are drawn: a missing text leaves its cell blank, and
        // texts beyond the last width are dropped.
        for (std::size_t i = 0; i < larguras.size(); ++i) {
            const QRectF celula = mm(x, y, larguras[i], altura);
            // The shading goes first, or it would cover the border and the text.
            if (titulo)
                painter_.fillRect(celula, QColor(230, 230, 230));
            painter_.setPen(QPen(Qt::black, fator_ * 0.2));
            painter_.drawRect(celula);
            const int alinhamento =
                (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextWordWrap;
            painter_.drawText(mm(x + kRecuo, y, larguras[i] - 2 * kRecuo, altura), alinhamento,
                              i < std::size_t(textos.size()) ? textos[int(i)] : QString());
            x += larguras[i];
        }
        y += altura;
    }
    int paginas = 1;

private:
    QPainter& painter_;
    QPrinter& printer_;
    double fator_;
};
} // namespace

RelatorioEstatisticaTurno::RelatorioEstatisticaTurno(QString linha, QDate dia,
                                                     std::vector<station::EstatisticaTurno> turnos)
    : linha_(std::move(linha))
    , dia_(dia)
    , turnos_(std::move(turnos)) {}

// kLargura and kAltura are worked out for this page, so size, orientation and margins must change
// together with them. desenhar() does not apply the layout; the printer needs to have it already.
QPageLayout RelatorioEstatisticaTurno::layoutPagina() const {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                       QMarginsF(kMargem, kMargem, kMargem, kMargem), QPageLayout::Millimeter);
}

void RelatorioEstatisticaTurno::desenhar(QPainter& painter, QPrinter& printer) {
    Pagina pagina(painter, printer);
    const auto cabecalho = [&] {
        painter.setPen(Qt::black);
        painter.setFont(arial(16, true));
        painter.drawText(
            pagina.mm(0, 0, kLargura, 9), Qt::AlignLeft | Qt::AlignVCenter,
            traduzido(QT_TRANSLATE_NOOP("ui::RelatorioEstatisticaTurno", "Estatística por Turno")));
        painter.setFont(arial(10));
        painter.drawText(pagina.mm(0, 9, kLargura, 6), Qt::AlignLeft | Qt::AlignVCenter,
                         traduzido(QT_TRANSLATE_NOOP("ui::RelatorioEstatisticaTurno",
                                                     "Linha: %1    Dia de produção: %2"))
                             .arg(linha_, dia_.toString(QStringLiteral("dd/MM/yyyy"))));
        // The title takes 9 mm and the line below it 6, and a gap of 4 puts the first table at 19.
        pagina.y = 19;
    };
    cabecalho();

    // The nine widths add up to 264 mm of the 266.7 available, so a wider column has to take its
    // room from another.
    const std::vector<double> larguras(std::begin(kColunasTurno), std::end(kColunasTurno));
    pagina.linhaTabela(titulosEstatistica(), larguras, true);
    for (const station::EstatisticaTurno& e : turnos_)
        pagina.linhaTabela(colunasEstatistica(e), larguras, false);

    // If this gap passes the limit for rows, the next linhaTabela() finds no room and turns the
    // page.
    pagina.y += 6;
    const std::vector<LinhaRejeicao> rejeicoes = rejeicoesPorCodigo(turnos_);
    // One column for the code, one per shift and one for the total: three shifts make 44 + 3 * 26
    // + 26 = 148 mm. The headings follow turnos_, and the counts in porTurno have to come in that
    // same order.
    std::vector<double> largurasCodigo{44};
    QStringList titulos{
        traduzido(QT_TRANSLATE_NOOP("ui::RelatorioEstatisticaTurno", "Rejeições por código"))};
    for (const station::EstatisticaTurno& e : turnos_) {
        largurasCodigo.push_back(26);
        titulos << e.turno.nome;
    }
    largurasCodigo.push_back(26);
    titulos << traduzido(QT_TRANSLATE_NOOP("ui::RelatorioEstatisticaTurno", "Total"));
    pagina.linhaTabela(titulos, largurasCodigo, true);
    // A single width is passed, so the notice fills one cell under the code's heading.
    if (rejeicoes.empty())
        pagina.linhaTabela(
            {traduzido(QT_TRANSLATE_NOOP("ui::RelatorioEstatisticaTurno", "Nenhuma rejeição"))},
            {44}, false);
    for (const LinhaRejeicao& r : rejeicoes) {
        QStringList textos{r.codigo};
        for (int n : r.porTurno)
            textos << QString::number(n);
        textos << QString::number(r.total);
        pagina.linhaTabela(textos, largurasCodigo, false);
    }

    // One footer, on the last page: the report is short, and a second page only holds
    // the end of a long list of codes.
    painter.setFont(arial(8));
    painter.setPen(Qt::black);
    // Rows cannot reach this strip, because cabe() holds them above it.
    const QRectF rodape = pagina.mm(0, kAltura - kRodape, kLargura, kRodape);
    painter.drawText(rodape, Qt::AlignLeft | Qt::AlignVCenter,
                     QGuiApplication::applicationDisplayName());
    // A valid dataHoraFixa_ takes the place of the clock, which makes the printed time repeatable.
    painter.drawText(rodape, Qt::AlignHCenter | Qt::AlignVCenter,
                     platform::dateTimeToStr(
                         dataHoraFixa_.isValid() ? dataHoraFixa_ : QDateTime::currentDateTime()));
}

} // namespace ui
