/*
 * Lays out and paints the error table on portrait letter pages. A print first lets BeforePrint
 * load the logo, then desenhar reads all rows through lerLinhas, measures them, splits them into
 * pages and only then paints. Measuring and painting are separate passes that must agree: both use
 * alturaTexto and tamanhoModulo with the same fonts, widths and wrap flags, otherwise texts would
 * no longer fit the cells computed for them. Positions start as millimetres and pass through
 * Escala, while row heights are kept in device pixels.
 */
#include "ui/station/relatorio_lista_erros.h"

#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace ui {

namespace {
// The page in millimetres, inside the margins of letter paper.
constexpr double kMargem = 6.35;
// Printable width and height left between the margins: 215.9 - 12.7 = 203.2 mm and 279.4 - 12.7 =
// 266.7 mm. Coordinates in desenhar count from the corner of this area, not of the sheet.
constexpr double kLargura = 215.9 - 2 * kMargem;
constexpr double kAltura = 279.4 - 2 * kMargem;
constexpr double kCabecalho = 25.4;
constexpr double kRodape = 12.7;
constexpr double kLinhaDetalhe = 10.8;
constexpr double kRegua1 = 17.5;
constexpr double kRegua2 = 24.4;
constexpr double kRecuo = 1.0;
// Widths of the code, description and example columns. They add up to 197.5 mm and must stay
// within kLargura.
constexpr double kColunas[] = {25.8, 83.8, 87.9};
// A module of 0.75 mm (about 30 mil) is read by a hand-held imager held at arm's length;
// the quiet zone is the symbology's minimum of one module, doubled for a cell's frame.
constexpr double kModulo = 0.75;
constexpr int kZonaQuieta = 2;

QFont arial(double pontos, bool negrito = false) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

// Millimetres to the printer's device pixels.
class Escala {
public:
    // An inch has 25.4 mm, so at 600 dpi one millimetre is about 23.6 pixels.
    explicit Escala(double dpi)
        : fator_(dpi / 25.4) {}
    double operator()(double mm) const { return mm * fator_; }
    QRectF operator()(double x, double y, double w, double h) const {
        return {x * fator_, y * fator_, w * fator_, h * fator_};
    }

private:
    double fator_;
};

// Height in device pixels that the text takes when wrapped to the given width; an empty text takes
// none. The metrics are bound to the painted device, since screen metrics would give heights in
// another resolution. The rectangle is practically endless downwards so that it never limits the
// result.
double alturaTexto(const QFont& fonte, QPaintDevice* device, double largura, int flags,
                   const QString& texto) {
    if (texto.isEmpty())
        return 0;
    const QFontMetricsF medidas(fonte, device);
    return medidas.boundingRect(QRectF(0, 0, largura, 1e7), flags, texto).height();
}

// One module in whole device pixels, so that every module of a symbol has the same size,
// and never wider than the code column allows.
double tamanhoModulo(const Escala& mm, int modulos) {
    // The quiet zone lies on both sides, hence twice in the divisor. At 600 dpi the column offers
    // about 562 pixels: a symbol of 24 modules could have 20 pixels each and is held to the wanted
    // 17.7, one of 48 modules gets only 10.8.
    const double cabe = mm(kColunas[0] - 2 * kRecuo) / (modulos + 2 * kZonaQuieta);
    const double desejado = std::min(mm(kModulo), cabe);
    // Rounded down, because rounding up could exceed the column: 17.7 becomes 17. Below two pixels
    // the fraction stays, as cutting 1.9 to 1 would nearly halve the symbol.
    return desejado >= 2 ? std::floor(desejado) : desejado;
}

// The dark rectangles are given in modules and scaled here. They are filled without a pen, since
// an outline would widen the dark areas into the light ones. Save and restore keep the caller's
// pen and brush for the text that follows.
void desenharSimbolo(QPainter& painter, const platform::barcode::SimboloDataMatrix& simbolo,
                     QPointF origem, double modulo) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& r : simbolo.escuros) {
        painter.drawRect(QRectF(origem.x() + r.x() * modulo, origem.y() + r.y() * modulo,
                                r.width() * modulo, r.height() * modulo));
    }
    painter.restore();
}

// Wrap flags shared by measuring and drawing. A code may break at any character because it need
// not contain spaces; descriptions and examples break between words.
constexpr int kQuebraCodigo = Qt::AlignCenter | Qt::TextWrapAnywhere;
constexpr int kQuebraDescricao = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
constexpr int kQuebraExemplo = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

// Only a reference is kept, so the query must outlive the report.
RelatorioListaErros::RelatorioListaErros(db::Query& DBPipelineListError)
    : dados_(DBPipelineListError) {}

// The margins here are the ones already subtracted in kLargura and kAltura; change them only
// together.
QPageLayout RelatorioListaErros::layoutPagina() const {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(kMargem, kMargem, kMargem, kMargem), QPageLayout::Millimeter);
}

void RelatorioListaErros::BeforePrint() {
    if (!ppImage2Visible || ppImage2Tag != 0)
        return;
    // Set before the read, so a failed read is not tried again at the next print. A caller that
    // sets a tag other than 0 keeps its own image. While the image is hidden the tag stays 0 and
    // the read is still due.
    ppImage2Tag = 1;
    // Without a logo, or when it cannot be read, the report prints with an empty image.
    try {
        std::unique_ptr<QImage> logotipo = library::LogotipoEmpresa(dados_.connection());
        ppImage2 = logotipo ? *logotipo : QImage();
    } catch (const std::exception&) {
        ppImage2 = QImage();
    }
}

// Copies the rows first and encodes the symbols in a second pass, when the cursor is no longer
// needed. Although const, it moves the cursor of the shared query.
std::vector<RelatorioListaErros::Linha> RelatorioListaErros::lerLinhas() const {
    std::vector<Linha> linhas;
    for (dados_.first(); !dados_.eof(); dados_.next()) {
        linhas.push_back({dados_.fieldByName(QStringLiteral("CODIGO")).asString(),
                          dados_.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                          dados_.fieldByName(QStringLiteral("LABEL1")).asString(),
                          dados_.fieldByName(QStringLiteral("LABEL2")).asString()});
    }
    // Leaves the query back at its start rather than at the end.
    dados_.first();
    for (Linha& l : linhas) {
        if (l.label2.isEmpty())
            continue;
        // A reading the symbology cannot hold keeps its text only; the sheet still prints.
        try {
            l.simbolo = platform::barcode::codificarDataMatrix(l.label2.toLatin1());
        } catch (const std::exception&) {
            l.simbolo.reset();
        }
    }
    return linhas;
}

void RelatorioListaErros::desenhar(QPainter& painter, QPrinter& printer) {
    const Escala mm(printer.resolution());
    QPaintDevice* device = painter.device();
    const QFont fonteTitulo = arial(18, true);
    const QFont fonteColuna = arial(8, true);
    const QFont fonteCodigo = arial(10);
    const QFont fonteDescricao = arial(9);
    const QFont fonteExemplo = arial(7);
    const QFont fonteExemploNegrito = arial(7, true);
    const QFont fonteRodape = arial(8);

    // A row keeps the band's height unless its texts need more: nothing an operator
    // reads may be cut off.
    std::vector<Linha> linhas = lerLinhas();
    // First pass: the tallest of the three cells decides the row's height, plus 1 mm of inset
    // above and below. A 24-module symbol at 600 dpi takes (24 + 4) * 17 = 476 pixels, about 20
    // mm, so such a row outgrows the 10.8 mm minimum.
    for (Linha& l : linhas) {
        double codigo =
            alturaTexto(fonteCodigo, device, mm(kColunas[0] - 2 * kRecuo), kQuebraCodigo, l.codigo);
        if (l.simbolo) {
            const double modulo = tamanhoModulo(mm, l.simbolo->modulos);
            codigo += (l.simbolo->modulos + 2 * kZonaQuieta) * modulo;
        }
        const double descricao = alturaTexto(fonteDescricao, device, mm(kColunas[1] - 2 * kRecuo),
                                             kQuebraDescricao, l.descricao);
        const double exemplos = alturaTexto(fonteExemplo, device, mm(kColunas[2] - 2 * kRecuo),
                                            kQuebraExemplo, l.label1) +
                                alturaTexto(fonteExemploNegrito, device,
                                            mm(kColunas[2] - 2 * kRecuo), kQuebraExemplo, l.label2);
        l.altura = std::max({mm(kLinhaDetalhe), codigo + mm(2 * kRecuo), descricao + mm(2 * kRecuo),
                             exemplos + mm(2 * kRecuo)});
    }

    // Rows to pages.
    const double inicioDetalhe = mm(kCabecalho);
    const double fimDetalhe = mm(kAltura - kRodape);
    // Starts with one empty page, so a query without rows still prints header and footer. The
    // pages hold pointers into linhas, which must not grow or be reordered from here on.
    std::vector<std::vector<const Linha*>> paginas(1);
    double y = inicioDetalhe;
    for (const Linha& l : linhas) {
        // The test for an empty page lets a row taller than the whole body stay where it is;
        // without it, such a first row would leave a blank page before it.
        if (y + l.altura > fimDetalhe && !paginas.back().empty()) {
            paginas.emplace_back();
            y = inicioDetalhe;
        }
        paginas.back().push_back(&l);
        y += l.altura;
    }

    const QString titulo = QGuiApplication::applicationDisplayName();
    // Taken once, so all pages carry the same time.
    const QString impressao = platform::dateTimeToStr(
        dataHoraFixa_.isValid() ? dataHoraFixa_ : QDateTime::currentDateTime());
    const double x1 = mm(kColunas[0]);
    const double x2 = mm(kColunas[0] + kColunas[1]);
    const double larguraTabela = mm(kColunas[0] + kColunas[1] + kColunas[2]);
    QPen regua(Qt::black, mm(0.3));
    QPen borda(Qt::black, mm(0.2));

    // The printer already stands on its first page, so a new one is requested only from the second
    // on.
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            printer.newPage();

        // Header: logo, title, the two rules with the column headings between them.
        if (ppImage2Visible && !ppImage2.isNull())
            painter.drawImage(mm(0, 0, 47.9, 16.1), ppImage2);
        painter.setPen(Qt::black);
        painter.setFont(fonteTitulo);
        painter.drawText(
            mm(kLargura / 2, 0, kLargura / 2, kRegua1 - 2), Qt::AlignRight | Qt::AlignVCenter,
            QCoreApplication::translate("ui::RelatorioListaErros", "Tabela de Erros do PLC / ERP"));
        painter.setPen(regua);
        painter.drawLine(QPointF(0, mm(kRegua1)), QPointF(mm(kLargura), mm(kRegua1)));
        painter.drawLine(QPointF(0, mm(kRegua2)), QPointF(mm(kLargura), mm(kRegua2)));
        painter.setFont(fonteColuna);
        painter.drawText(
            mm(0, kRegua1, kColunas[0], kRegua2 - kRegua1), Qt::AlignCenter | Qt::TextDontClip,
            QCoreApplication::translate("ui::RelatorioListaErros", "Código DataMatrix"));
        painter.drawText(
            mm(kColunas[0] + kRecuo, kRegua1, kColunas[1], kRegua2 - kRegua1),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
            QCoreApplication::translate("ui::RelatorioListaErros", "Descrição do Erro"));

        // Detail rows: three cells each.
        y = inicioDetalhe;
        // Adds up the same heights as the page split did, which keeps the last row above the
        // footer as computed there.
        for (const Linha* l : paginas[p]) {
            painter.setPen(borda);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0, y, x1, l->altura));
            painter.drawRect(QRectF(x1, y, x2 - x1, l->altura));
            painter.drawRect(QRectF(x2, y, larguraTabela - x2, l->altura));
            const double recuo = mm(kRecuo);
            painter.setPen(Qt::black);
            painter.setFont(fonteCodigo);
            if (l->simbolo) {
                // The symbol on top, the code's text under it, both centred in the cell.
                const double modulo = tamanhoModulo(mm, l->simbolo->modulos);
                const double lado = l->simbolo->modulos * modulo;
                const double texto =
                    alturaTexto(fonteCodigo, device, x1 - 2 * recuo, kQuebraCodigo, l->codigo);
                // Centres symbol, quiet zones and text as one block. With a height of 600, a
                // symbol of 408, quiet zones of 68 and a text of 60, the block is 536 high: it
                // starts 32 below the row's top, the symbol at 66 and the text at 508.
                const double topo = y + (l->altura - (lado + 2 * kZonaQuieta * modulo + texto)) / 2;
                // A whole-pixel origin goes with the whole-pixel module size; a fractional one
                // would shift the module edges between pixels.
                desenharSimbolo(
                    painter, *l->simbolo,
                    QPointF(std::round((x1 - lado) / 2), std::round(topo + kZonaQuieta * modulo)),
                    modulo);
                painter.drawText(
                    QRectF(recuo, topo + lado + 2 * kZonaQuieta * modulo, x1 - 2 * recuo, texto),
                    kQuebraCodigo, l->codigo);
            } else {
                painter.drawText(QRectF(recuo, y + recuo, x1 - 2 * recuo, l->altura - 2 * recuo),
                                 kQuebraCodigo, l->codigo);
            }
            painter.setFont(fonteDescricao);
            painter.drawText(
                QRectF(x1 + recuo, y + recuo, x2 - x1 - 2 * recuo, l->altura - 2 * recuo),
                kQuebraDescricao, l->descricao);
            const double larguraExemplo = larguraTabela - x2 - 2 * recuo;
            // Measured again with the widths of the first pass, to stack the two readings without
            // a gap and centre the pair in the cell.
            const double altura1 =
                alturaTexto(fonteExemplo, device, larguraExemplo, kQuebraExemplo, l->label1);
            const double altura2 =
                alturaTexto(fonteExemploNegrito, device, larguraExemplo, kQuebraExemplo, l->label2);
            double yExemplo = y + (l->altura - altura1 - altura2) / 2;
            painter.setFont(fonteExemplo);
            painter.drawText(QRectF(x2 + recuo, yExemplo, larguraExemplo, altura1), kQuebraExemplo,
                             l->label1);
            yExemplo += altura1;
            painter.setFont(fonteExemploNegrito);
            painter.drawText(QRectF(x2 + recuo, yExemplo, larguraExemplo, altura2), kQuebraExemplo,
                             l->label2);
            y += l->altura;
        }

        // Footer: the product's title, the printing time, page of pages.
        const QRectF rodape = mm(0, kAltura - kRodape, kLargura, kRodape);
        painter.setPen(Qt::black);
        painter.setFont(fonteRodape);
        // The three texts share one rectangle and differ only in alignment. The page total is
        // known because the split is finished before painting.
        painter.drawText(rodape, Qt::AlignLeft | Qt::AlignVCenter, titulo);
        painter.drawText(rodape, Qt::AlignHCenter | Qt::AlignVCenter, impressao);
        painter.drawText(rodape, Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("ui::RelatorioListaErros", "Página %1 de %2")
                             .arg(p + 1)
                             .arg(paginas.size()));
    }
}

} // namespace ui
