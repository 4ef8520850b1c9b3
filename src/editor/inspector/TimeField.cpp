#include "editor/inspector/TimeField.h"

#include <QFontDatabase>

#include "editor/inspector/TimeFieldInput.h"
#include "model/project/edit/TimeText.h"

namespace mirovan {

TimeField::TimeField(const std::string& title, std::function<void(double)> onCommit, QWidget* parent)
    : QLineEdit(parent), m_onCommit(std::move(onCommit)) {
    setAccessibleName(QString::fromStdString(title));
    setAlignment(Qt::AlignRight);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(font().pointSizeF());
    setFont(digits);
    setText(QString::fromStdString(formatTimecode(0)));
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

void TimeField::setValue(double seconds) {
    m_value = seconds;
    // Only typing is kept: once committed, the field shows what the model made of it (a
    // start past the end comes back clamped) even while it keeps the focus.
    if (!hasFocus() || !isModified())
        setText(QString::fromStdString(formatTimecode(seconds)));
}

void TimeField::commit() {
    if (!isModified())
        return;
    const TimeFieldCommit outcome = commitTimeText(text().toStdString(), m_value);
    setText(QString::fromStdString(outcome.text));  // also clears the modified flag
    if (outcome.value && m_onCommit)
        m_onCommit(*outcome.value);
}

void TimeField::focusOutEvent(QFocusEvent* event) {
    commit();
    QLineEdit::focusOutEvent(event);
    // The model may have placed the time elsewhere (clamped) while the field had focus.
    setText(QString::fromStdString(formatTimecode(m_value)));
}

}  // namespace mirovan
