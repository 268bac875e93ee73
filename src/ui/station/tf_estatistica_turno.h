#pragma once

#include "library/servicos.h"
#include "station/estatistica/estatistica_turno.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

namespace ui {

// The shift statistics of the station window's line and production day: a row per shift
// and the rejections by code; "Imprime" shows the same as a report in the preview.
class TF_EstatisticaTurno final : public QDialog {
    Q_OBJECT
public:
    TF_EstatisticaTurno(library::Servicos& servicos, double idLinhaProducao, QString descricaoLinha,
                        QDate dia, std::vector<station::Turno> turnos, QWidget* parent = nullptr);

    // Reads every shift again (server time from `agora`); raises what the database raises.
    void carregar(const QDateTime& agora);
    const std::vector<station::EstatisticaTurno>& estatisticas() const { return estatisticas_; }

    void btnImprimeClick();

    QTableWidget* gridTurnos;
    QTableWidget* gridRejeicoes;
    QPushButton* btnImprime;
    QPushButton* btnSair;

private:
    library::Servicos& servicos_;
    double idLinhaProducao_;
    QString descricaoLinha_;
    QDate dia_;
    std::vector<station::Turno> turnos_;
    std::vector<station::EstatisticaTurno> estatisticas_;
};

} // namespace ui
