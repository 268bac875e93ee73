/*
 * Checks how a window derived from the dialog base reacts to Enter, Esc and its close button. The
 * derived window puts its own widgets into the base's body layout, and the fixture shows a fresh
 * one for each test. The tests send synthetic key and mouse events, then read back the focused
 * widget, the grid's current cell, the typed text and the window's visibility.
 */
#include "dialogs/tf_single_form5.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A single-record window with a text field, a grid of three columns, a multi-line box and
// a last field, in that tab order.
class JanelaTeste final : public dialogs::TF_Single_Form5 {
public:
    JanelaTeste() {
        campo = new QLineEdit(this);
        grade = new QTableView(this);
        modelo = new QStandardItemModel(2, 3, this);
        grade->setModel(modelo);
        caixa = new QPlainTextEdit(this);
        ultimo = new QLineEdit(this);
        // The casts give the braced list one element type, which a range-for needs to deduce it
        // from mixed pointer types.
        for (QWidget* w : {static_cast<QWidget*>(campo), static_cast<QWidget*>(grade),
                           static_cast<QWidget*>(caixa), static_cast<QWidget*>(ultimo)})
            corpo()->addWidget(w);
    }
    QLineEdit* campo;
    QTableView* grade;
    QStandardItemModel* modelo;
    QPlainTextEdit* caixa;
    QLineEdit* ultimo;
};

class SingleForm5 : public ::testing::Test {
protected:
    void SetUp() override {
        janela.show();
        janela.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    JanelaTeste janela;
};

TEST_F(SingleForm5, EnterMovesOnFromAFieldAlongAGridAndStaysInATextBox) {
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(janela.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(janela.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));

    janela.campo->setFocus();
    QTest::keyClick(janela.campo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.grade);

    // The model has columns 0 to 2: from (1, 1) Return goes to (1, 2), and the keypad's Enter, a
    // key code of its own, wraps to (1, 0) in the same row.
    janela.grade->setCurrentIndex(janela.modelo->index(1, 1));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo->index(1, 2));
    QTest::keyClick(janela.grade, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo->index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), janela.grade);

    janela.caixa->setFocus();
    QTest::keyClicks(janela.caixa, QStringLiteral("a"));
    QTest::keyClick(janela.caixa, Qt::Key_Return);
    QTest::keyClicks(janela.caixa, QStringLiteral("b"));
    EXPECT_EQ(janela.caixa->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), janela.caixa);
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(SingleForm5, EscAndSairCloseTheWindow) {
    EXPECT_EQ(janela.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    janela.campo->setFocus();
    QTest::keyClick(janela.campo, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());

    // Esc has hidden the window, so it is shown again before the button is tried; the fixture owns
    // it and closing does not destroy it.
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QTest::mouseClick(janela.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
