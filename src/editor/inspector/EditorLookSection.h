#pragma once

#include "ui/InspectorForm.h"

class QCheckBox;
class QPushButton;

namespace mirovan {

class AppearanceSettings;
class EditorModel;
class FrameStyleSection;
class ValueSlider;
class WallpaperProvider;
struct FrameSelection;

// The Look tab's look of the project's stage: the stage inspector's background, frame
// style, touches and look preset sections on the editor's look holder, around the
// "Phone" section of the phone's size and shadow, its camera cutout and centring it.
// Each control writes the holder, which turns the change into one edit keyed by the
// changed look fields. The holder is replaced after an undo brings another look; the
// inspector then builds this section anew on the new one.
class EditorLookSection : public InspectorPart {
public:
    // `wallpaper`, when given, says under the wallpaper controls when a stand-in is shown.
    EditorLookSection(EditorModel& editor, WallpaperProvider* wallpaper, QWidget* parent = nullptr);
    void refresh() override;

    // The frame style is offered for a drawn frame, and always for an iPhone recording.
    static bool showsFrameStyle(bool isIPhone, const FrameSelection& frame);
    FrameStyleSection* frameStyle() const { return m_frameStyle; }

private:
    EditorModel& m_editor;
    AppearanceSettings& m_look;
    ValueSlider* m_size;
    ValueSlider* m_shadow;
    QCheckBox* m_cutout;
    QPushButton* m_center;
    FrameStyleSection* m_frameStyle;
};

}  // namespace mirovan
