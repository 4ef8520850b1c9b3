#pragma once

#include <functional>
#include <string>

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

namespace mirovan {

// The header row of a block inspector: the kind's symbol on a faded tile of its colour,
// the title with a one-line detail under it, and a close button.
class InspectorHeader : public QWidget {
public:
    InspectorHeader(const std::string& title, const std::string& systemImage, const QColor& color,
                    std::function<void()> onClose, QWidget* parent = nullptr);

    // The block kind's symbol is drawn at the size of a 13-point font on its 28-point tile.
    static constexpr int kSymbolSize = 13;

    // Title, symbol and colour can change while the inspector stays (a cue switched to
    // another layout); texts are shown verbatim.
    void setContent(const std::string& title, const std::string& systemImage, const QColor& color,
              const std::string& detail);
    void setDetail(const std::string& detail);

    QString title() const;
    QString detail() const;
    QColor color() const { return m_color; }
    QToolButton* closeButton() const { return m_close; }

private:
    QLabel* m_tile;
    QLabel* m_title;
    QLabel* m_detail;
    QToolButton* m_close;
    QColor m_color;
    std::string m_systemImage;
};

}  // namespace mirovan
