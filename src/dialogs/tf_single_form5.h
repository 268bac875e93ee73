#pragma once

#include "dialogs/tf_global_form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace dialogs {

// The base of the suite's single-record screens: "Sair" on the tool bar and on Esc, and
// the Enter key walking the controls as the plant's operators are used to.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    void B_SairClick();

    // Enter on the focused control `alvo`: a grid moves to the column on the right
    // (wrapping to the first), a multi-line text box keeps the key, any other control
    // passes the focus on. Returns whether the key was taken.
    bool teclaEnter(QWidget* alvo);

protected:
    // The window sees the keys before its controls do.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

} // namespace dialogs
