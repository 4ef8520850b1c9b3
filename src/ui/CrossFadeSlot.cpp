#include "ui/CrossFadeSlot.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>

#include <algorithm>

namespace mirovan {
namespace {

// The opacity `widget` is drawn at: 1 without a fade of its own.
double opacityOf(const QWidget* widget) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1;
}

void setOpacity(QWidget* widget, double opacity) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    // A spring that overshoots never shows a widget beyond opaque.
    effect->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

}  // namespace

CrossFadeSlot::CrossFadeSlot(QBoxLayout& layout, int index, int stretch, MainExecutor& main, double response,
                             double damping)
    : m_layout(layout), m_index(index), m_stretch(stretch), m_fade{1, 1, 0, response, damping}, m_frames(main, [this] {
          return frame();
      }) {}

CrossFadeSlot::~CrossFadeSlot() = default;

void CrossFadeSlot::show(QWidget* widget, bool animates) {
    // Only one widget fades out at a time: one still going goes at once.
    delete m_leaving;
    QWidget* leaving = m_shown;
    m_shown = widget;
    if (leaving) {
        // The slot keeps its place and stretch; the layout item of what leaves is ours.
        delete m_layout.replaceWidget(leaving, widget);
    } else {
        m_layout.insertWidget(m_index, widget, m_stretch);
    }
    if (!leaving || !animates) {
        delete leaving;
        settle();
        return;
    }
    // What leaves takes no more input: its clicks and keys belong to what replaced it.
    if (QWidget* focused = QApplication::focusWidget(); focused && leaving->isAncestorOf(focused))
        focused->clearFocus();
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving->setFocusPolicy(Qt::NoFocus);
    m_leaving = leaving;
    m_leavingOpacity = opacityOf(leaving);
    const double now = m_frames.now();
    m_fade.from = 0;
    m_fade.to = 1;
    m_fade.start = now;
    setOpacity(widget, 0);
    m_frames.start();
}

bool CrossFadeSlot::frame() {
    const double now = m_frames.now();
    if (!m_fade.isMoving(now) || !m_shown) {
        settle();
        return false;
    }
    const double progress = m_fade.at(now);
    setOpacity(m_shown, progress);
    if (m_leaving)
        setOpacity(m_leaving, m_leavingOpacity * (1 - progress));
    return true;
}

void CrossFadeSlot::settle() {
    delete m_leaving;
    m_fade.from = m_fade.to = 1;
    // Without the effect the widget draws straight to the window again.
    if (m_shown)
        m_shown->setGraphicsEffect(nullptr);
}

}  // namespace mirovan
