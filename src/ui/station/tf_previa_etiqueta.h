#pragma once

#include "platform/db/connection.h"

#include <QDialog>
#include <QImage>

class QLabel;

namespace ui {

// The label of a booked box as its printer would print it, beside the station window: a
// tool window that follows the row the operator selects in the grid.
class TF_PreviaEtiqueta final : public QDialog {
    Q_OBJECT
public:
    explicit TF_PreviaEtiqueta(db::Connection& base, QWidget* parent = nullptr);

    // Shows the label of the production log's row; a row without a label (a rejected box)
    // or a label that cannot be made shows why instead.
    void mostrarCaixa(double idProducaoAutomatica);
    // What the window says instead of (or below) the label.
    void mostrarAviso(const QString& texto);

    // The label drawn at one pixel per printer dot (null when none is shown).
    const QImage& etiqueta() const { return etiqueta_; }
    QLabel* imagem() const { return imagem_; }
    QLabel* aviso() const { return aviso_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ajustarImagem();

    db::Connection& base_;
    QLabel* imagem_;
    QLabel* aviso_;
    QImage etiqueta_;
};

} // namespace ui
