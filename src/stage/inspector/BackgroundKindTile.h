#pragma once

#include <QAbstractButton>

#include "model/look/LookEnums.h"

namespace mirovan {

// One kind tile of the background grid: the kind's symbol over its title on a rounded
// tile, white on the accent colour when it is the look's kind, else in the text colour
// on a faint fill. Checked means chosen; a click leaves that to the look.
class BackgroundKindTile : public QAbstractButton {
public:
    explicit BackgroundKindTile(BackgroundKind kind, QWidget* parent = nullptr);

    BackgroundKind kind() const { return m_kind; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static const char* title(BackgroundKind kind);
    static const char* symbol(BackgroundKind kind);

    static constexpr qreal cornerRadius = 9;
    static constexpr int symbolSide = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The look decides what is chosen, not the click.
    void nextCheckState() override {}

private:
    BackgroundKind m_kind;
};

}  // namespace mirovan
