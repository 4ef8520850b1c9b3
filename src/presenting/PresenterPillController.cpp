/*
 * Builds the panel, hosting view and pill as one widget tree, then places the panel when it is
 * shown and refits it when the pill changes size. Sizes travel from the pill's callback to
 * fitPanel, which keeps a remembered centre on the panel itself.
 */
#include "presenting/PresenterPillController.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "presenting/PresenterPill.h"
#include "presenting/PresenterPillHostingView.h"
#include "presenting/PresenterPillPanel.h"

namespace mirovan {

PresenterPillController::PresenterPillController(StageModel& presentation, AppearanceSettings& appearance,
                                                 std::function<void()> onStop)
    : m_panel(new PresenterPillPanel) {
    // The callback holds its own guarded pointer and not `this`, because the panel and pill
    // outlive the controller until the deferred delete runs.
    QPointer<PresenterPillPanel> panel = m_panel;
    auto* pill =
        new PresenterPill(presentation, appearance, std::move(onStop), [panel](QSize size) { fitPanel(panel, size); });
    m_panel->setContentView(new PresenterPillHostingView(pill));
}

PresenterPillController::~PresenterPillController() {
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
}

// Needs the panel to be alive, unlike show and close, which check for it.
PresenterPillPanel& PresenterPillController::panel() const { return *m_panel; }

PresenterPill& PresenterPillController::pill() const { return m_panel->contentView()->pill(); }

void PresenterPillController::show(QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || !m_panel || !m_panel->contentView())
        return;
    m_panel->ensurePolished();
    const QSize size = m_panel->contentView()->fittingSize();
    const QRect area = screen->availableGeometry();
    // The size is set here because fitPanel skips a hidden panel. On an area 1920 wide, a pill of
    // 400 starts 760 from its left edge.
    m_panel->setGeometry(area.x() + (area.width() - size.width()) / 2, area.top() + kTopGap, size.width(),
                         size.height());
    m_panel->show();
    m_panel->raise();
}

void PresenterPillController::close() {
    if (m_panel)
        m_panel->hide();
}

void PresenterPillController::fitPanel(const QPointer<PresenterPillPanel>& panel, QSize size) {
    if (!panel || size.width() <= 0 || size.height() <= 0 || !panel->isVisible())
        return;
    const QRect frame = panel->geometry();
    if (frame.size() == size)
        return;
    // The centre kept by the last fitting, unless the panel has been dragged since: a run
    // of odd changes (a spring's frames) must not walk it sideways by halves.
    double centre = frame.x() + frame.width() / 2.0;
    if (const auto fitted = panel->fittedCentre(); fitted && std::abs(*fitted - centre) <= 0.5)
        centre = *fitted;
    panel->setFittedCentre(centre);
    // A panel at 100, 101 wide, has its centre at 150.5. Shrunk to 80 it goes to 111, whose centre
    // is 151; the remembered 150.5 is within half a point, so growing back to 101 returns it to
    // 100.
    const int left = static_cast<int>(std::floor(centre - size.width() / 2.0 + 0.5));
    panel->setGeometry(left, frame.y(), size.width(), size.height());
}

}  // namespace mirovan
