#pragma once

#include <QDialog>

class QFrame;
class QToolBar;
class QVBoxLayout;

namespace dialogs {

// The suite's base window: a white strip at the top holding the tool bar, the window's
// own controls below it.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* PanelTop;
    QToolBar* ToolBar1;

protected:
    // Where a derived window puts its controls, under the tool bar.
    QVBoxLayout* corpo() const { return corpo_; }

private:
    QVBoxLayout* corpo_;
};

} // namespace dialogs
