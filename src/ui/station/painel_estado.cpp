/*
 * Draws one snapshot of the line's state onto a fixed set of labels and a grid of device rows. The
 * constructor builds the widgets once and ends by showing a default state, so the panel is filled
 * before the first real one arrives. After that mostrar() does the updating: it rewrites the box,
 * count and stop labels from the state it is given and hands the device list to
 * mostrarDispositivos(), which makes the rows afresh. The panel keeps no copy of the state, so
 * whoever feeds it has to call mostrar() again after a change.
 */
#include "ui/station/painel_estado.h"

#include "station/cor_mensagem.h"
#include "station/formato_grade.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

namespace {

// The green marks a registered box and an active device, the red a failed device and the text of
// the last stop.
const QColor kCorRegistrada{0, 128, 0};
const QColor kCorFalha{204, 0, 0};

// An invalid background means none: the fill is switched off, which also hides a colour that an
// earlier call left in the palette. The palette is copied, changed and set again, so its other
// roles keep their values.
void pintar(QLabel* rotulo, const QColor& fundo, const QColor& texto) {
    rotulo->setAutoFillBackground(fundo.isValid());
    QPalette p = rotulo->palette();
    if (fundo.isValid())
        p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    rotulo->setPalette(p);
}

// A long text wraps within the panel's column rather than making the window wider than a
// small screen: every digit stays readable at 1024x600.
void cortavel(QLabel* rotulo) {
    // With the Ignored policy the layout disregards the width the text asks for, and the label
    // takes what its column's stretch gives it.
    rotulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rotulo->setMinimumWidth(1);
    rotulo->setWordWrap(true);
}

QString totais(const station::TotaisCaixas& t) {
    return QCoreApplication::translate("ui::PainelEstado",
                                       "%1 registradas, %2 rejeitadas, %3 amostras")
        .arg(t.registradas)
        .arg(t.rejeitadas)
        .arg(t.amostras);
}

// Gives an empty string when nothing was rejected, and Qt shows no tooltip for an empty one. Boxes
// rejected without a code are listed under "----".
QString porCodigo(const station::TotaisCaixas& t) {
    QStringList linhas;
    for (const auto& [codigo, caixas] : t.rejeitadasPorCodigo)
        linhas << QStringLiteral("%1: %2")
                      .arg(codigo.isEmpty() ? QStringLiteral("----") : codigo)
                      .arg(caixas);
    return linhas.isEmpty()
               ? QString()
               : QCoreApplication::translate("ui::PainelEstado", "Rejeitadas por código:") + u'\n' +
                     linhas.join(u'\n');
}

// An invalid time reads "--" instead of the empty string that QDateTime would give.
QString hora(const QDateTime& quando) {
    return quando.isValid() ? quando.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("--");
}

} // namespace

PainelEstado::PainelEstado(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnEstado"));
    setFrameShape(QFrame::StyledPanel);
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(6, 4, 6, 4);

    auto* caixa = new QVBoxLayout;
    lblCaixa = new QLabel(this);
    lblCaixa->setObjectName(QStringLiteral("lblCaixa"));
    // Plain text keeps QLabel from taking box data that contains markup characters for rich text;
    // the other labels that show data are set the same way.
    lblCaixa->setTextFormat(Qt::PlainText);
    QFont grande = lblCaixa->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    lblCaixa->setFont(grande);
    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    lblResultado->setTextFormat(Qt::PlainText);
    lblResultado->setWordWrap(true);
    lblResultado->setMargin(3);
    cortavel(lblResultado);
    QFont media = lblResultado->font();
    media.setPointSize(media.pointSize() + 3);
    media.setBold(true);
    lblResultado->setFont(media);
    cortavel(lblCaixa);
    caixa->addWidget(lblCaixa);
    caixa->addWidget(lblResultado);
    caixa->addStretch(1);
    // The three blocks share the width 6:4:4, so 1400 free pixels would give the box 600 and the
    // counts and the devices 400 each.
    raiz->addLayout(caixa, 6);

    auto* contagem = new QVBoxLayout;
    lblDia = new QLabel(this);
    lblDia->setObjectName(QStringLiteral("lblDia"));
    lblTurno = new QLabel(this);
    lblTurno->setObjectName(QStringLiteral("lblTurno"));
    for (QLabel* l : {lblDia, lblTurno}) {
        l->setTextFormat(Qt::PlainText);
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 1);
        l->setFont(f);
        cortavel(l);
        contagem->addWidget(l);
    }
    lblParada = new QLabel(this);
    lblParada->setObjectName(QStringLiteral("lblParada"));
    lblParada->setTextFormat(Qt::PlainText);
    lblParada->setWordWrap(true);
    cortavel(lblParada);
    contagem->addWidget(lblParada);
    contagem->addStretch(1);
    raiz->addLayout(contagem, 4);

    pnDispositivos = new QFrame(this);
    pnDispositivos->setObjectName(QStringLiteral("pnDispositivos"));
    grade_ = new QGridLayout(pnDispositivos);
    grade_->setContentsMargins(0, 0, 0, 0);
    grade_->setVerticalSpacing(1);
    raiz->addWidget(pnDispositivos, 4);

    // Has to come last: it writes to all five labels and to grade_, so they must exist by now.
    mostrar(station::SituacaoLinha());
}

// Searches by the "dispositivo" property that mostrarDispositivos() sets on the text labels; the
// bullets beside them do not carry it. The pointer is good only until the next mostrar(), which
// deletes the device labels and makes new ones.
QLabel* PainelEstado::indicador(const QString& nome) const {
    for (QLabel* l : pnDispositivos->findChildren<QLabel*>())
        if (l->property("dispositivo").toString() == nome)
            return l;
    return nullptr;
}

void PainelEstado::mostrar(const station::SituacaoLinha& situacao) {
    const auto& ultima = situacao.ultimaCaixa();
    if (!ultima) {
        lblCaixa->setText(QCoreApplication::translate("ui::PainelEstado", "Última caixa: --"));
        lblResultado->setText(QString());
        // Takes away the colour of an earlier box, which would otherwise stay behind the empty
        // text.
        pintar(lblResultado, QColor(), palette().color(QPalette::WindowText));
    } else {
        QStringList partes;
        partes << (ultima->preEtiqueta.isEmpty() ? QStringLiteral("--") : ultima->preEtiqueta);
        // Product and weight are left out when empty or zero: pre-label 123 with product 456 and
        // no weight reads "123  ·  456", and a box with none of the three reads "--".
        if (!ultima->produto.isEmpty())
            partes << ultima->produto;
        if (ultima->pesoLiquido != 0)
            partes << station::formatarPeso(ultima->pesoLiquido) + QStringLiteral(" kg");
        lblCaixa->setText(partes.join(QStringLiteral("  ·  ")));
        const QString resultado =
            ultima->registrada ? QCoreApplication::translate("ui::PainelEstado", "Registrada")
                               : QCoreApplication::translate("ui::PainelEstado", "Rejeitada");
        lblResultado->setText(resultado + QStringLiteral(" - ") + ultima->texto);
        if (ultima->registrada) {
            pintar(lblResultado, kCorRegistrada, Qt::white);
        } else {
            // The colour is chosen from the message text by the same function the grid's model
            // uses. The grid leaves CorMensagem::Padrao unpainted, but here the default case gives
            // it the general error's colour, because the box is known to be rejected.
            switch (station::corDaMensagem(db::Variant(ultima->texto))) {
            case station::CorMensagem::CaixaJaUtilizada:
                pintar(lblResultado, station::corERROR_0005, Qt::black);
                break;
            case station::CorMensagem::Amostra:
                pintar(lblResultado, station::corERROR_0020, Qt::black);
                break;
            default:
                pintar(lblResultado, station::corERROR_9999, Qt::black);
                break;
            }
        }
    }

    const station::ContagemCaixas& c = situacao.contagem();
    lblDia->setText(QCoreApplication::translate("ui::PainelEstado", "Dia %1: %2")
                        .arg(c.dia().isValid() ? c.dia().toString(QStringLiteral("dd/MM/yyyy"))
                                               : QStringLiteral("--"),
                             totais(c.totaisDia())));
    lblDia->setToolTip(porCodigo(c.totaisDia()));
    lblTurno->setText(QCoreApplication::translate("ui::PainelEstado", "Turno desde %1: %2")
                          .arg(c.inicioTurno().isValid()
                                   ? c.inicioTurno().toString(QStringLiteral("HH:mm"))
                                   : QStringLiteral("--"),
                               totais(c.totaisTurno())));
    lblTurno->setToolTip(porCodigo(c.totaisTurno()));

    // An empty reason clears the label, so that no heading stands there with nothing after it.
    if (situacao.motivoUltimaParada().isEmpty()) {
        lblParada->clear();
    } else {
        // The reason is held as source text and translated here in the "station" context; one
        // without a translation is shown as it came. The two-argument arg() fills both places in
        // one pass, so a "%1" inside the reason is left alone.
        lblParada->setText(
            QCoreApplication::translate("ui::PainelEstado", "Última parada (%1): %2")
                .arg(hora(situacao.horaUltimaParada()),
                     QCoreApplication::translate(
                         "station", situacao.motivoUltimaParada().toUtf8().constData())));
        pintar(lblParada, QColor(), kCorFalha);
    }
    mostrarDispositivos(situacao.indicadores());
}

// Each device takes one grid row: a bullet in the colour of its state in column 0 and the text in
// column 1.
void PainelEstado::mostrarDispositivos(
    const std::vector<station::IndicadorDispositivo>& indicadores) {
    // A handful of devices: the rows are made again rather than matched.
    while (QLayoutItem* item = grade_->takeAt(0)) {
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted
        // here. Doing it at once, not with deleteLater(), means that indicador() cannot find a
        // label of the previous set.
        delete item->widget();
        delete item;
    }
    int linha = 0;
    for (const station::IndicadorDispositivo& i : indicadores) {
        auto* marca = new QLabel(QStringLiteral("●"), pnDispositivos);
        // Any state other than Ativo or Falha keeps this neutral colour and "aguardando".
        QColor cor = palette().color(QPalette::Mid);
        QString estado = QCoreApplication::translate("ui::PainelEstado", "aguardando");
        if (i.estado == station::IndicadorDispositivo::Estado::Ativo) {
            cor = kCorRegistrada;
            estado = QCoreApplication::translate("ui::PainelEstado", "ativo");
        } else if (i.estado == station::IndicadorDispositivo::Estado::Falha) {
            cor = kCorFalha;
            estado = i.motivo.isEmpty()
                         ? QCoreApplication::translate("ui::PainelEstado", "com falha")
                         : QCoreApplication::translate("ui::PainelEstado", "com falha: %1")
                               .arg(i.motivo);
        }
        pintar(marca, QColor(), cor);
        auto* texto = new QLabel(pnDispositivos);
        texto->setTextFormat(Qt::PlainText);
        cortavel(texto);
        // The untranslated name is the key for indicador(), so a lookup does not depend on the
        // session's language.
        texto->setProperty("dispositivo", i.nome);
        texto->setText(QCoreApplication::translate("ui::PainelEstado", "%1 - %2 (último sinal %3)")
                           .arg(QCoreApplication::translate("station", i.nome.toUtf8().constData()),
                                estado, hora(i.ultimoSinal)));
        texto->setToolTip(texto->text());
        grade_->addWidget(marca, linha, 0);
        grade_->addWidget(texto, linha, 1);
        ++linha;
    }
    // The bullets keep their own width and the texts take the rest.
    grade_->setColumnStretch(1, 1);
    grade_->setRowStretch(linha, 1);
}

} // namespace ui
