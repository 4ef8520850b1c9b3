#pragma once

#include <functional>

#include <QTextEdit>

namespace mirovan {

// The caption's words edited in place: white, semibold and centred on a dark rounded
// field outlined in the accent colour, wrapping onto up to four lines as the text grows
// (longer texts scroll inside). Return commits, Escape cancels and losing the focus
// commits; a caption is one paragraph, so typed and pasted line breaks become spaces.
class CaptionEditField : public QTextEdit {
public:
    static constexpr int kMaxLines = 4;

    // `fontSize` in points, limited to 12…28.
    CaptionEditField(double fontSize, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // The lines the text wraps onto at the field's width.
    int lineCount() const;
    // The height that shows the wrapped text, one to four lines, at the field's width.
    int fittingHeight() const;

    std::function<void()> onReturn;
    std::function<void()> onEscape;
    std::function<void()> onFocusLost;
    // The wrapped text needs another height.
    std::function<void()> onHeightChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_lastHeight = 0;
};

}  // namespace mirovan
