/*
 * Keeps a line edit and its owner's text in step through two callbacks.
 */
#include "ui/SearchField.h"

#include "ui/SymbolIcons.h"

namespace mirovan {

SearchField::SearchField(std::function<QString()> text, std::function<void(const QString&)> setText,
                         const QString& prompt, QWidget* parent)
    : QLineEdit(parent), m_text(std::move(text)) {
    setPlaceholderText(prompt);
    setClearButtonEnabled(true);
    addAction(symbolIcon("magnifyingglass"), QLineEdit::LeadingPosition);
    connect(this, &QLineEdit::textChanged, this, [setText = std::move(setText)](const QString& now) { setText(now); });
    // Runs after connect(), so a non-empty starting text is also passed to the owner's setter.
    refresh();
}

void SearchField::refresh() {
    const QString bound = m_text();
    if (bound != QLineEdit::text())
        setText(bound);
}

}  // namespace mirovan
