/*
 * Builds a row of buttons that either call the owner's actions or change the look, and shows the
 * look's state on them. The camera button only writes to the look; its appearance comes back
 * through the observer and showLook(), so changes made elsewhere take the same path. The settings
 * button opens a popover built anew each time, which deletes itself on closing and tells the bar
 * through a callback.
 */
#include "presenting/FloatingControlBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/look/AppearanceSettings.h"
#include "ui/GlassControlBar.h"
#include "ui/OnScreen.h"

namespace mirovan {

namespace {

// Closes with a click outside, as a popover does, and tells its opener.
class SettingsPopover : public QWidget {
public:
    SettingsPopover(std::unique_ptr<QWidget> content, std::function<void()> onClose)
        : QWidget(nullptr, Qt::Popup), m_onClose(std::move(onClose)) {
        // It has no parent to delete it, so closing does.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding to the layout gives the content this widget as parent, which then owns it.
        layout->addWidget(content.release());
    }

protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (m_onClose)
            std::exchange(m_onClose, nullptr)();
    }

private:
    std::function<void()> m_onClose;
};

}  // namespace

FloatingControlBar::FloatingControlBar(AppearanceSettings& appearance, FloatingControlActions actions,
                                       std::function<std::unique_ptr<QWidget>()> settings, QWidget* parent)
    : QWidget(parent), m_appearance(appearance), m_actions(std::move(actions)), m_makeSettings(std::move(settings)) {
    auto* margin = new QHBoxLayout(this);
    margin->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // As wide as its buttons: every one shows whole, whatever the font.
    margin->setSizeConstraint(QLayout::SetFixedSize);
    m_bar = new GlassControlBar(Qt::Horizontal, this);
    margin->addWidget(m_bar);
    m_stop = new ControlBarButton(QStringLiteral("Stop Presenting (Shift+Ctrl+D)"), "stop.fill");
    m_smaller = new ControlBarButton(QStringLiteral("Smaller (Ctrl+\u2212)"), "minus");
    m_bigger = new ControlBarButton(QStringLiteral("Bigger (Ctrl+=)"), "plus");
    // The text depends on the look, so showLook() sets it.
    m_camera = new ControlBarButton({}, "person.crop.circle");
    m_onTop = new ControlBarButton(QStringLiteral("Always on Top"), "pin");
    m_settings = new ControlBarButton(QStringLiteral("Settings"), "slider.horizontal.3");
    m_bar->addItem(m_stop);
    m_bar->addItem(new ControlBarDivider);
    m_bar->addItem(m_smaller);
    m_bar->addItem(m_bigger);
    m_bar->addItem(new ControlBarDivider);
    m_bar->addItem(m_camera);
    m_bar->addItem(m_onTop);
    m_bar->addItem(m_settings);

    connect(m_stop, &QAbstractButton::clicked, this, [this] { m_actions.backToStage(); });
    connect(m_smaller, &QAbstractButton::clicked, this, [this] { m_actions.zoomOut(); });
    connect(m_bigger, &QAbstractButton::clicked, this, [this] { m_actions.zoomIn(); });
    connect(m_camera, &QAbstractButton::clicked, this, [this] { toggleCamera(); });
    connect(m_onTop, &QAbstractButton::clicked, this, [this] { m_actions.toggleAlwaysOnTop(); });
    connect(m_settings, &QAbstractButton::clicked, this, [this] { toggleSettings(); });
    m_lookWatch = m_appearance.observe([this](const Appearance&) { showLook(); });
    // Gives the buttons their first state, before adjustSize() settles the bar's size.
    showLook();
    adjustSize();
}

// The popover is a window without a parent, so an open one has to be deleted here; deleting null
// does nothing.
FloatingControlBar::~FloatingControlBar() { delete m_popover.data(); }

void FloatingControlBar::toggleCamera() {
    m_appearance.update([](Appearance& look) { look.recordsWebcam = !look.recordsWebcam; });
}

void FloatingControlBar::showLook() {
    const Appearance& look = m_appearance.value();
    const QString camera = look.recordsWebcam ? QStringLiteral("Hide Camera") : QStringLiteral("Show Camera");
    m_camera->setToolTip(camera);
    m_camera->setAccessibleName(camera);
    m_camera->setOn(look.recordsWebcam);
    m_onTop->setOn(look.alwaysOnTop);
}

void FloatingControlBar::toggleSettings() {
    if (m_popover) {
        m_popover->close();
        return;
    }
    // The guarded pointer lets the callback do nothing if the bar has gone before the popover
    // hides.
    auto* popover = new SettingsPopover(m_makeSettings(), [self = QPointer<FloatingControlBar>(this)] {
        if (self)
            self->m_settings->setOn(false);
    });
    m_popover = popover;
    m_settings->setOn(true);
    // The placement below uses the popover's width and height, so its size must be settled first.
    popover->adjustSize();
    // Hangs below the button, its arrow edge at the top; above it when the screen ends
    // first, as beside a phone at the bottom of the screen, and always on the screen.
    const QPoint top = m_settings->mapToGlobal(QPoint(m_settings->width() / 2, 0));
    const QPoint bottom = m_settings->mapToGlobal(QPoint(m_settings->width() / 2, m_settings->height()));
    // With the button's bottom centre at (500, 900) and a popover of 300 by 400, the place starts
    // at (350, 904).
    QRect place(QPoint(bottom.x() - popover->width() / 2, bottom.y() + 4), popover->size());
    const QRect area = availableAreaAt(top);
    // In that example the bottom is 1303. If the area ends at 1079 and the button's top is at 868,
    // the popover's bottom moves to 864, above the button.
    if (place.bottom() > area.bottom())
        place.moveBottom(top.y() - 4);
    // Flipping settles only the vertical side; a button near the left or right edge, or a tall
    // popover, still needs this.
    popover->move(keptInside(place, area).topLeft());
    popover->show();
}

}  // namespace mirovan
