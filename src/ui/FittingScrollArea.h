#pragma once

#include <QScrollArea>

namespace mirovan {

// A scroll area that asks for its whole content's size, scroll bar included: the window
// that holds it opens as large as the content where the screen has room, and scrolls
// the content where the screen is smaller. Horizontal scrolling stays off.
class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace mirovan
