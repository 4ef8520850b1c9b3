#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"

class QScreen;

namespace mirovan {

// The clean window that shows the stage to an audience: no frame, black behind the
// content, following the stage's aspect (checked every 0.5 s). Escape closes it; however
// it closes, `onClose` runs once and the window deletes itself.
class PresentationWindow : public QWidget {
public:
    static constexpr int kRefitIntervalMs = 500;

    PresentationWindow(std::unique_ptr<QWidget> content, std::function<std::optional<Size>()> currentStageSize,
                       std::function<void()> onClose);
    ~PresentationWindow() override;

    // Places and shows the window away from `avoid` (full screen on another screen when
    // there is one), then starts following the stage's aspect.
    void present(QScreen* avoid);
    // Applies the stage's current size: a changed aspect resizes a window that is neither
    // full screen nor hidden, keeping its width and top edge.
    void refitAspect();

    std::optional<Size> appliedStageSize() const { return m_stageSize; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<std::optional<Size>()> m_currentStageSize;
    std::function<void()> m_onClose;
    std::optional<Size> m_stageSize;
    QTimer m_aspectTimer;
};

}  // namespace mirovan
