#pragma once

#include "dialogs/relatorio.h"
#include "station/estatistica/estatistica_turno.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace ui {

// The printable shift statistics of one line and production day: a row of figures per
// shift, then the rejections by code with a count per shift, on landscape letter paper.
class RelatorioEstatisticaTurno final : public dialogs::Relatorio {
public:
    RelatorioEstatisticaTurno(QString linha, QDate dia,
                              std::vector<station::EstatisticaTurno> turnos);

    QPageLayout layoutPagina() const override;

    // The footer's time stamp; unset means the moment of printing.
    void setDataHoraImpressao(const QDateTime& momento) { dataHoraFixa_ = momento; }

protected:
    void desenhar(QPainter& painter, QPrinter& printer) override;

private:
    QString linha_;
    QDate dia_;
    std::vector<station::EstatisticaTurno> turnos_;
    QDateTime dataHoraFixa_;
};

} // namespace ui
