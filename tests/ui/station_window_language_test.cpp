#include "library/language_dispatcher.h"
#include "linha_de_teste.h"
#include "ui/station/painel_estado.h"
#include "ui/station/producao_grid_model.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;

class StationWindowLanguage : public JanelaTest {
protected:
    void TearDown() override {
        janela.reset();
        idiomas.setActiveLanguage(1);
        JanelaTest::TearDown();
    }

    bool temRotulo(const QString& texto) const {
        for (const QLabel* l : janela->findChildren<QLabel*>())
            if (l->text() == texto)
                return true;
        return false;
    }

    library::LanguageDispatcher idiomas;
};

// The session's "LANGUAGE" (1, 2, 3) chooses the window's texts; what the database holds
// (the rows' error texts) stays as it was written.
TEST_F(StationWindowLanguage, TheSessionsLanguageChoosesTheWindowsTextsButNotTheStoredOnes) {
    struct Caso {
        int idioma;
        const char* codigo;
        QString linha, iniciar, amostra, produto, parado, ultimaCaixa;
    };
    const Caso casos[] = {
        {2, "es", "Línea de producción", "Iniciar", "Muestra", "Producto", "Detenido",
         "Última caja: --"},
        {3, "en", "Production line", "Start", "Sample", "Product", "Stopped", "Last box: --"},
        {1, "pt", "Linha de Produção", "Iniciar", "Amostra", "Produto", "Parado",
         "Última caixa: --"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        idiomas.setActiveLanguage(c.idioma);
        ASSERT_NO_FATAL_FAILURE(abrir());
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(1280, 720);
        escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
        janela->btnatualizarClick();
        QCoreApplication::processEvents();

        EXPECT_EQ(janela->Label1->text(), c.linha);
        EXPECT_EQ(janela->btnInicio->text(), c.iniciar);
        EXPECT_TRUE(temRotulo(c.amostra));
        EXPECT_EQ(janela->gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  c.produto);
        janela->contexto().definirProgresso(QStringLiteral("Parado"));
        EXPECT_EQ(janela->edtprogresso->text(), c.parado);
        EXPECT_EQ(janela->pnEstado->lblCaixa->text(), c.ultimaCaixa);
        // The stored texts of the rows are data.
        bool achou = false;
        const auto* modelo = janela->gridModel();
        for (int l = 0; l < modelo->rowCount(); ++l)
            achou =
                achou || modelo->data(modelo->index(l, ui::kColunaMensagem))
                             .toString()
                             .startsWith(QStringLiteral("ERROR_0008: Peso abaixo do permitido"));
        EXPECT_TRUE(achou);

        const QString pasta = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!pasta.isEmpty())
            EXPECT_TRUE(janela->grab().toImage().save(
                QDir(pasta).filePath(QStringLiteral("station-window-%1.png").arg(c.codigo))));
        janela.reset();
    }
}

} // namespace
