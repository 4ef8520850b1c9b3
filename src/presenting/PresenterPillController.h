#pragma once

#include <QPointer>
#include <QSize>

#include <functional>

class QScreen;

namespace mirovan {

class AppearanceSettings;
class PresenterPill;
class PresenterPillPanel;
class StageModel;

// Owns the presenter pill's panel while the stage is presented in a window: hangs it
// from the top of the presenter's screen, and keeps its top edge and horizontal centre
// where they are as the pill changes size, wherever the user dragged it.
class PresenterPillController {
public:
    static constexpr int kTopGap = 6;

    PresenterPillController(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop);
    // The panel goes later: its own stop button may be what ends it.
    ~PresenterPillController();
    PresenterPillController(const PresenterPillController&) = delete;
    PresenterPillController& operator=(const PresenterPillController&) = delete;

    // Centred at the top of the screen's visible area; the primary screen when none is
    // given; nothing without any screen.
    void show(QScreen* screen);
    void close();

    // `panel` resized to `size` about its horizontal centre, its top edge staying; nothing
    // when it is gone or hidden, for an empty size or the size it has.
    static void fitPanel(const QPointer<PresenterPillPanel>& panel, QSize size);

    PresenterPillPanel& panel() const;
    PresenterPill& pill() const;

private:
    QPointer<PresenterPillPanel> m_panel;
};

}  // namespace mirovan
