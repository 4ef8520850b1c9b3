#pragma once

#include <QWidget>

#include <vector>

#include "media/recording/CaptureDevices.h"
#include "platform/core/Signal.h"

class QCheckBox;
class QComboBox;

namespace mirovan {

class AppearanceSettings;
class ValueSlider;
class WebcamShapePicker;
class WebcamSizePicker;
class WebcamStylePicker;

// The webcam look's controls, each bound straight to the look: the camera ("Default" or
// one of `cameras`), shape, style, size (presets, or a slider when `usesSizePresets` is
// false), mirroring and shrinking during zooms. Every choice is written at once and saved
// with the look; every look change is shown again. Main thread only.
class StageCameraControls : public QWidget {
public:
    StageCameraControls(AppearanceSettings& settings, std::vector<CameraDevice> cameras, bool usesSizePresets,
                        QWidget* parent = nullptr);

    QComboBox& source() const { return *m_source; }
    WebcamShapePicker& shapePicker() const { return *m_shape; }
    WebcamStylePicker& stylePicker() const { return *m_style; }
    // Exactly one of these two exists.
    WebcamSizePicker* sizePicker() const { return m_sizePicker; }
    ValueSlider* sizeSlider() const { return m_sizeSlider; }
    QCheckBox& mirror() const { return *m_mirror; }
    QCheckBox& shrinksDuringZooms() const { return *m_shrinks; }

    // The slider's range, the same the bubble's resize dot allows.
    static constexpr double minimumSize = 0.15;
    static constexpr double maximumSize = 0.5;

private:
    void refresh();

    AppearanceSettings& m_settings;
    QComboBox* m_source;
    WebcamShapePicker* m_shape;
    WebcamStylePicker* m_style;
    WebcamSizePicker* m_sizePicker = nullptr;
    ValueSlider* m_sizeSlider = nullptr;
    QCheckBox* m_mirror;
    QCheckBox* m_shrinks;
    Connection m_watch;
};

}  // namespace mirovan
