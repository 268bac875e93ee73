#pragma once

#include "station/acompanhamento/situacao_linha.h"

#include <QFrame>

class QGridLayout;
class QLabel;

namespace ui {

// The status at a glance above the grid: the last box in large type, the day's and the
// shift's counts, one indicator per device with its last sign of life, and the reason of
// the last stop. It draws a SituacaoLinha; the window feeds that from the controller.
class PainelEstado final : public QFrame {
    Q_OBJECT
public:
    explicit PainelEstado(QWidget* parent = nullptr);

    void mostrar(const station::SituacaoLinha& situacao);

    QLabel* lblCaixa;     // pre-label, product, net weight
    QLabel* lblResultado; // "Registrada" or "Rejeitada", with the code and text
    QLabel* lblDia;       // the day's counts; the rejected by code on hover
    QLabel* lblTurno;     // the shift's counts
    QLabel* lblParada;    // the last stop's reason
    QFrame* pnDispositivos;

    // The indicator label of a device, by its name; null when it is not shown.
    QLabel* indicador(const QString& nome) const;

private:
    void mostrarDispositivos(const std::vector<station::IndicadorDispositivo>& indicadores);

    QGridLayout* grade_;
};

} // namespace ui
