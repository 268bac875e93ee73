/*
 * Shows the label of one box in a tool window. The label is kept at full size in etiqueta_ and a
 * scaled copy is put in imagem_ whenever the window changes size. mostrarCaixa and mostrarAviso
 * each set the title, the image and the notice before they call ajustarImagem, so nothing of the
 * row shown before is left on screen.
 */
#include "ui/station/tf_previa_etiqueta.h"

#include "station/labels/previa_etiqueta_caixa.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>

namespace ui {

TF_PreviaEtiqueta::TF_PreviaEtiqueta(db::Connection& base, QWidget* parent)
    : QDialog(parent)
    , base_(base)
    , imagem_(new QLabel(this))
    , aviso_(new QLabel(this)) {
    setObjectName(QStringLiteral("F_PreviaEtiqueta"));
    setWindowTitle(tr("Etiqueta da caixa"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    imagem_->setObjectName(QStringLiteral("imgEtiqueta"));
    imagem_->setAlignment(Qt::AlignCenter);
    imagem_->setMinimumSize(200, 300);
    // The image follows the window's size, never the other way round.
    imagem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The label's white stands apart from the window on any colour scheme.
    imagem_->setStyleSheet(QStringLiteral("background: palette(dark); padding: 8px;"));
    aviso_->setObjectName(QStringLiteral("lblAviso"));
    aviso_->setWordWrap(true);
    aviso_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imagem_, 1);
    layout->addWidget(aviso_);
    resize(420, 640);
}

void TF_PreviaEtiqueta::mostrarCaixa(double idProducaoAutomatica) {
    try {
        const station::PreviaEtiquetaCaixa previa =
            station::previaEtiquetaCaixa(base_, idProducaoAutomatica);
        setWindowTitle(tr("Etiqueta da caixa %1").arg(previa.numeroCaixa));
        etiqueta_ = previa.etiquetas.front().image;
        QStringList avisos = previa.etiquetas.front().warnings;
        if (previa.etiquetas.size() > 1)
            avisos.prepend(
                tr("O layout gera %1 etiquetas; esta é a primeira.").arg(previa.etiquetas.size()));
        aviso_->setText(avisos.join(u'\n'));
    } catch (const std::exception& e) {
        // A failure replaces the whole display: the box number and the image of the previous row
        // go, and the exception's text says why.
        setWindowTitle(tr("Etiqueta da caixa"));
        etiqueta_ = QImage();
        aviso_->setText(QString::fromUtf8(e.what()));
    }
    ajustarImagem();
}

void TF_PreviaEtiqueta::mostrarAviso(const QString& texto) {
    setWindowTitle(tr("Etiqueta da caixa"));
    etiqueta_ = QImage();
    aviso_->setText(texto);
    ajustarImagem();
}

void TF_PreviaEtiqueta::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ajustarImagem();
}

// The whole label in the space there is, smoothed so that the small type stays legible.
void TF_PreviaEtiqueta::ajustarImagem() {
    if (etiqueta_.isNull()) {
        imagem_->clear();
        return;
    }
    // The 16 pixels are twice the 8 px padding of the style sheet. A contents rectangle of 420 x
    // 640 leaves 404 x 624, where a label of 800 x 1200 is drawn at 404 x 606.
    const QSize espaco = imagem_->contentsRect().size() - QSize(16, 16);
    // Scaling starts from etiqueta_ each time, so repeated resizing loses no detail. expandedTo
    // keeps the target at 1 x 1 or more when the window is tiny.
    imagem_->setPixmap(QPixmap::fromImage(etiqueta_.scaled(
        espaco.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace ui
