#pragma once

#include <QLineEdit>

#include <functional>

namespace mirovan {

// A search box bound to its owner's text: every keystroke writes the text at once, and
// refresh() shows a text changed elsewhere, writing the field only when it differs (so
// the cursor and selection stay while typing).
class SearchField : public QLineEdit {
public:
    SearchField(std::function<QString()> text, std::function<void(const QString&)> setText, const QString& prompt,
                QWidget* parent = nullptr);
    void refresh();

private:
    std::function<QString()> m_text;
};

}  // namespace mirovan
