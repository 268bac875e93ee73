#pragma once

#include "dialogs/relatorio.h"
#include "platform/barcode/simbolo_datamatrix.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Query;
} // namespace db

namespace ui {

// The printable table of the station's error codes (one row per code of Q_ListError:
// code, description and two example readings) on letter paper. A code raised on a reading
// also carries that reading (LABEL2, as the line delivers it) as a DataMatrix symbol in its
// code column, so that the sheet can be scanned at the line while it is brought into
// service.
class RelatorioListaErros final : public dialogs::Relatorio {
public:
    // The report reads the rows of the open query every time it prints.
    explicit RelatorioListaErros(db::Query& DBPipelineListError);

    QPageLayout layoutPagina() const override;

    // The company logo of the header; read from the database the first time the report
    // prints while the image is visible (its tag then turns 1).
    QImage ppImage2;
    bool ppImage2Visible = true;
    int ppImage2Tag = 0;

    // The footer's time stamp; unset means the moment of printing.
    void setDataHoraImpressao(const QDateTime& momento) { dataHoraFixa_ = momento; }

protected:
    void BeforePrint() override;
    void desenhar(QPainter& painter, QPrinter& printer) override;

private:
    struct Linha {
        QString codigo;
        QString descricao;
        QString label1;
        QString label2;
        std::optional<platform::barcode::SimboloDataMatrix> simbolo;
        double altura = 0; // in device pixels
    };
    std::vector<Linha> lerLinhas() const;

    db::Query& dados_;
    QDateTime dataHoraFixa_;
};

} // namespace ui
