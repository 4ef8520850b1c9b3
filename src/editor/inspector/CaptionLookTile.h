#pragma once

#include <functional>

#include <QAbstractButton>

#include "model/project/edit/CaptionLine.h"

namespace mirovan {

// One look of the caption style grid: a live "Aa" sample of the look on a grey card,
// with its name under it; the chosen look has an accent border.
class CaptionLookTile : public QAbstractButton {
public:
    CaptionLookTile(CaptionLook look, QWidget* parent = nullptr);

    CaptionLook look() const { return m_look; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    static QString name(CaptionLook look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptionLook m_look;
    bool m_selected = false;
};

}  // namespace mirovan
