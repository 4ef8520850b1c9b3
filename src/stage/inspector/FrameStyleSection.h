#pragma once

#include <array>

#include "stage/inspector/LookSectionPart.h"

class QToolButton;

namespace mirovan {

class ValueSlider;

// "Frame Style": bezel width, corner rounding and finish of the drawn phone frame, with
// a reset to the defaults (disabled while they hold).
class FrameStyleSection : public LookSectionPart {
public:
    FrameStyleSection(AppearanceSettings& settings, bool showsCorners, QWidget* parent = nullptr);
    void refresh() override;

    void reset();
    QToolButton* resetButton() const { return m_reset; }
    ValueSlider* bezel() const { return m_bezel; }
    ValueSlider* corners() const { return m_corners; }
    QToolButton* finish(FrameFinish finish) const { return m_finishes.at(static_cast<std::size_t>(finish)); }

private:
    void changeFrame(const std::function<void(GenericFrameStyle&)>& edit);

    QToolButton* m_reset;
    ValueSlider* m_bezel;
    ValueSlider* m_corners = nullptr;
    std::array<QToolButton*, 4> m_finishes{};
};

}  // namespace mirovan
