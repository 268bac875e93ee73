/*
 * Keeps a nullable date in step with a masked text editor. The text is the single way in: setDate,
 * clear and the calendar only change the editor, whose textChanged signal leads to parsing, to
 * storing the value and to dataAlterada. Code that set the value directly would leave the text and
 * the date disagreeing.
 */
#include "ui/station/campo_data.h"

#include "platform/os/format_settings.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

CampoData::CampoData(QWidget* parent)
    : QWidget(parent)
    , editor_(new QLineEdit(this))
    , botaoCalendario_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each 9 demands a digit and "_" marks a blank, so the input is acceptable only once all eight
    // digits are there.
    editor_->setInputMask(QStringLiteral("99/99/9999;_"));
    botaoCalendario_->setArrowType(Qt::DownArrow);
    botaoCalendario_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(editor_, 1);
    layout->addWidget(botaoCalendario_);
    setFocusProxy(editor_);
    connect(editor_, &QLineEdit::textChanged, this, &CampoData::textoEditado);
    connect(botaoCalendario_, &QToolButton::clicked, this, &CampoData::mostrarCalendario);
}

QString CampoData::textoData() const {
    return platform::dateToStr(valor_);
}

void CampoData::setDate(const QDate& data) {
    if (!data.isValid()) {
        clear();
        return;
    }
    editor_->setText(platform::dateToStr(data));
}

void CampoData::clear() {
    editor_->clear();
}

void CampoData::textoEditado() {
    // Only a complete text is a date; a half-typed one counts as none.
    const QString texto = editor_->text();
    std::optional<QDate> data;
    if (editor_->hasAcceptableInput())
        data = platform::strToDate(texto);
    atualizarValor(data && data->isValid() ? *data : QDate());
}

void CampoData::atualizarValor(const QDate& novo) {
    // Invalid dates compare equal, so typing 12/05/2024 digit by digit into an empty field signals
    // once, at the last digit.
    if (novo == valor_)
        return;
    valor_ = novo;
    emit dataAlterada();
}

void CampoData::mostrarCalendario() {
    // Built on first use and then reused; as a child of this widget it is freed with it.
    if (!calendario_) {
        calendario_ = new QCalendarWidget(this);
        calendario_->setWindowFlags(Qt::Popup);
        connect(calendario_, &QCalendarWidget::clicked, this, [this](const QDate& data) {
            calendario_->hide();
            setDate(data);
        });
    }
    calendario_->setSelectedDate(valor_.isValid() ? valor_ : QDate::currentDate());
    calendario_->move(mapToGlobal(QPoint(0, height())));
    calendario_->show();
}

} // namespace ui
