#pragma once

#include <QRegion>

class QWidget;

namespace mirovan {

// How a floating window shows only its content. With a compositor it is drawn with an
// alpha channel and an input region lets clicks in its clear parts reach the windows
// below; without one an X window cannot be see-through, so its outline is cut to the
// content (XShape), which also stops input outside it.
enum class FloatingSurface { translucent, shaped };

// The rule, apart from the display it is asked of.
FloatingSurface floatingSurfaceFor(bool isX11, bool hasCompositor);
// Whether an X compositing manager owns the screen's "_NET_WM_CM_S<n>" selection; false
// off X11.
bool hasCompositingManager();
FloatingSurface currentFloatingSurface();

// Prepares `window` (a top-level, before it is shown) for `surface`.
void prepareFloatingWindow(QWidget& window, FloatingSurface surface);
// Limits the shown outline (shaped) or the pointer's reach (translucent, X11 only) of the
// shown `window` to `region`, in its own coordinates.
void setFloatingRegion(QWidget& window, FloatingSurface surface, const QRegion& region);

}  // namespace mirovan
