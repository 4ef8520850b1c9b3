/*
 * A text field that reports its own needed height and leaves the decisions to callbacks. Each
 * change of text or size measures the wrapped lines again and calls out when the height differs
 * from the last one reported. Return, Escape and a lost focus are passed on the same way, so the
 * owner decides what to keep and when to close the field.
 */
#include "editor/preview/CaptionEditField.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// Distances from the outer edge to the text, with the border counted in. The style sheet therefore
// gets them less the border: 8 and 4.
constexpr int kPaddingX = 10;
constexpr int kPaddingY = 6;
constexpr int kBorder = 2;

}  // namespace

CaptionEditField::CaptionEditField(double fontSize, QWidget* parent) : QTextEdit(parent) {
    setAccessibleName(QStringLiteral("Caption"));
    setPlaceholderText(QStringLiteral("What's said here"));
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
    QFont shown = font();
    shown.setWeight(QFont::DemiBold);
    // The clamp comes before the scaling, so the font ends up between 9 and 21 points: 20 gives
    // 15, and 40 gives 21.
    shown.setPointSizeF(std::clamp(fontSize, 12.0, 28.0) * 0.75);
    setFont(shown);
    setStyleSheet(QStringLiteral("QTextEdit { color: white; background: rgba(0,0,0,191); "
                                 "border: %1px solid palette(highlight); border-radius: 8px; "
                                 "padding: %2px %3px; }")
                      .arg(kBorder)
                      .arg(kPaddingY - kBorder)
                      .arg(kPaddingX - kBorder));
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        const int height = fittingHeight();
        if (height != m_lastHeight && onHeightChange) {
            // Recorded before the call, because the callback may resize the field and come back
            // through resizeEvent(), which then finds nothing new. Without a callback nothing is
            // recorded, so the first change after one is set is still reported.
            m_lastHeight = height;
            onHeightChange();
        }
    });
}

void CaptionEditField::setText(const QString& text) {
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

int CaptionEditField::lineCount() const {
    // Lays the text out at the present width before counting, so the result is right only once the
    // field has its width. A block without laid-out lines counts as one, and so does an empty
    // text.
    document()->setTextWidth(viewport()->width());
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::max(1, lines);
}

int CaptionEditField::fittingHeight() const {
    const int lines = std::clamp(lineCount(), 1, kMaxLines);
    const double lineHeight = QFontMetricsF(font()).lineSpacing();
    // Three lines with a spacing of 20 need 60 + 12 = 72 points; ten lines are held to four and
    // need 92.
    return int(std::ceil(lines * lineHeight)) + 2 * kPaddingY;
}

void CaptionEditField::keyPressEvent(QKeyEvent* event) {
    // The key never reaches QTextEdit, so no line break is typed, even with Shift held.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (onReturn)
            onReturn();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (onEscape)
            onEscape();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CaptionEditField::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (onFocusLost)
        onFocusLost();
}

void CaptionEditField::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    const int height = fittingHeight();
    if (height != m_lastHeight && onHeightChange) {
        m_lastHeight = height;
        onHeightChange();
    }
}

void CaptionEditField::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString text = source->text();
    // A whole run of breaks becomes one space: "a", two line breaks and "b" give "a b".
    text.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    insertPlainText(text);
}

}  // namespace mirovan
