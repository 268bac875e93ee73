#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace ui {

// A date editor that can also be empty: typed as "dd/mm/yyyy" or picked from a calendar.
// The value is the date the text spells, or none while the text is empty or incomplete.
class CampoData final : public QWidget {
    Q_OBJECT
public:
    explicit CampoData(QWidget* parent = nullptr);

    // Invalid when empty.
    QDate date() const { return valor_; }
    // The date as text, empty when there is none.
    QString textoData() const;
    void setDate(const QDate& data);
    void clear();

    QLineEdit* editor() const { return editor_; }

signals:
    // The value changed (a date to another, to none or from none).
    void dataAlterada();

private:
    void textoEditado();
    void mostrarCalendario();
    void atualizarValor(const QDate& novo);

    QLineEdit* editor_;
    QToolButton* botaoCalendario_;
    QCalendarWidget* calendario_ = nullptr;
    QDate valor_;
};

} // namespace ui
