#pragma once

#include <QPointer>
#include <QWidget>

#include "model/stage/SpringGlide.h"
#include "ui/AnimationFrames.h"

class QBoxLayout;
class QGraphicsOpacityEffect;

namespace mirovan {

// A place in a layout whose widget is replaced as a whole: the new one fades in where the
// old one stood while the old one, lifted out of the layout and left where it was, fades
// out over it, both on one spring; the old one is deleted once it has gone. A change
// during a fade starts from the opacities shown. Main thread only.
class CrossFadeSlot {
public:
    // The slot is item `index` of `layout`, laid out with `stretch`.
    CrossFadeSlot(QBoxLayout& layout, int index, int stretch, MainExecutor& main, double response, double damping);
    ~CrossFadeSlot();
    CrossFadeSlot(const CrossFadeSlot&) = delete;
    CrossFadeSlot& operator=(const CrossFadeSlot&) = delete;

    // Puts `widget` in the slot in place of the one there (which goes), fading from it
    // when `animates`, else at once.
    void show(QWidget* widget, bool animates);
    QWidget* widget() const { return m_shown; }
    // Whether the widget that went is still fading out.
    bool isFading() const { return m_leaving != nullptr; }

private:
    bool frame();
    void settle();

    QBoxLayout& m_layout;
    int m_index, m_stretch;
    SpringGlide m_fade;  // 0 shows the widget that went, 1 the one shown
    AnimationFrames m_frames;
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_leaving;
    double m_leavingOpacity = 1;  // the leaving widget's opacity when its fade began
};

}  // namespace mirovan
