#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/look/CameraSettings.h"
#include "ui/ChooserButton.h"
#include "ui/PopoverRow.h"

class QPainter;

namespace mirovan {

class Popover;

QString canvasAspectLabel(CanvasAspect aspect);
// The glyph's outline size in points (it sits centred in an 18-point box).
QSizeF aspectGlyphSize(CanvasAspect aspect);
// The outline of the aspect's proportions, dashed for `free`, stroked inside `box`'s
// centred glyph rectangle.
void paintAspectGlyph(QPainter& painter, const QRectF& box, CanvasAspect aspect, const QColor& color);

constexpr std::array<CanvasAspect, 5> kCanvasAspectsInMenuOrder{CanvasAspect::free, CanvasAspect::widescreen,
                                                                CanvasAspect::portrait, CanvasAspect::square,
                                                                CanvasAspect::classic};

// One aspect in the menu: checkmark (its space kept when not chosen), label, glyph.
class AspectOptionRow : public PopoverRow {
public:
    AspectOptionRow(CanvasAspect aspect, bool isSelected, QWidget* parent = nullptr);

    CanvasAspect aspect() const { return m_aspect; }
    bool isSelected() const { return m_isSelected; }
    QSize sizeHint() const override;

    static constexpr int glyphBox = 18;

protected:
    void paintContent(QPainter& painter, const QRect& content, const Colors& colors) override;

private:
    CanvasAspect m_aspect;
    bool m_isSelected;
};

// Shows the canvas aspect as text; a click opens a popover listing every aspect with a
// checkmark on the current one. Picking a row writes the value (also the same one) and
// closes the popover. The value lives elsewhere: the menu reads and writes it through
// the functions it is given and shows a change made elsewhere after `refresh`.
class CanvasAspectMenu : public ChooserButton {
public:
    CanvasAspectMenu(std::function<CanvasAspect()> selection, std::function<void(CanvasAspect)> select,
                     QWidget* parent = nullptr);
    ~CanvasAspectMenu() override;

    void refresh();
    bool isPresented() const;
    const std::vector<AspectOptionRow*>& rows() const { return m_rows; }

private:
    void toggle();

    std::function<CanvasAspect()> m_selection;
    std::function<void(CanvasAspect)> m_select;
    std::unique_ptr<Popover> m_popover;
    std::vector<AspectOptionRow*> m_rows;
};

}  // namespace mirovan
