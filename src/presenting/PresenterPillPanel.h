#pragma once

#include <QWidget>

#include <optional>

#include "presenting/FloatingSurface.h"

namespace mirovan {

class PresenterPillHostingView;

// The presenter pill's own window: borderless, above other windows, never focused or
// activated, so the call or the presentation window keeps the keyboard, and as a window
// of its own it stays off a call that shares only the presentation. Only the pill's
// capsule shows and takes the pointer; dragging it anywhere but on a button moves it.
class PresenterPillPanel : public QWidget {
public:
    PresenterPillPanel();

    // Takes `content` and keeps it filling the panel.
    void setContentView(PresenterPillHostingView* content);
    PresenterPillHostingView* contentView() const { return m_content; }

    // The horizontal centre the last fitting kept, to the half point that whole-point
    // frames lose; none before the first.
    std::optional<double> fittedCentre() const { return m_fittedCentre; }
    void setFittedCentre(double centre) { m_fittedCentre = centre; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyRegion();

    FloatingSurface m_surface;
    PresenterPillHostingView* m_content = nullptr;
    std::optional<double> m_fittedCentre;
};

}  // namespace mirovan
