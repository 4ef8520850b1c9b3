#pragma once

#include <QAbstractButton>

#include <functional>
#include <vector>

#include "media/recording/CaptureDevices.h"
#include "platform/core/Signal.h"

class QComboBox;
class QPushButton;
class QVariantAnimation;

namespace mirovan {

class AppearanceSettings;
class Popover;
class SourceToggleRow;

// The toolbar button beside Record whose glyphs show whether the phone's sound, the
// microphone and the camera will be recorded. A click opens a popover with a switch for
// each, the camera chooser, the countdown switch and a link to the projects. Every switch
// writes the look at once; the glyphs follow the look however it changes. Main thread
// only.
class RecordingSourcesMenu : public QAbstractButton {
public:
    struct Actions {
        // The cameras the chooser offers besides the default one, asked each time the
        // popover opens.
        std::function<std::vector<CameraDevice>()> cameraDevices;
        // Run by "Show Projects…" and "Customize…", after the popover has closed.
        std::function<void()> onShowRecordings;
        std::function<void()> onCustomizeCamera;
    };

    RecordingSourcesMenu(AppearanceSettings& settings, Actions actions, QWidget* parent = nullptr);
    ~RecordingSourcesMenu() override;

    bool isPresented() const;
    // The open popover's parts; null while it is closed.
    Popover* popover() const { return m_popover; }
    SourceToggleRow* row(int index) const;
    QComboBox* cameraChooser() const { return m_cameraChooser; }
    QWidget* cameraChooserRow() const { return m_cameraRow; }
    QPushButton* customizeButton() const { return m_customize; }
    QPushButton* showProjectsButton() const { return m_showProjects; }
    // A source's glyph: the first symbol while it is recorded.
    static const char* sourceIcon(bool isOn, const char* onImage, const char* offImage) {
        return isOn ? onImage : offImage;
    }
    // The three glyphs of the button, in order phone sound, microphone, camera.
    std::vector<std::string> shownGlyphs() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present();
    void buildPopover();
    void refresh();
    void showCameraRow(bool shown, bool animated);
    // Closes the popover, then runs the action.
    void closeThen(const std::function<void()>& action);

    AppearanceSettings& m_settings;
    Actions m_actions;
    Popover* m_popover = nullptr;
    std::vector<SourceToggleRow*> m_rows;
    QWidget* m_cameraRow = nullptr;
    QComboBox* m_cameraChooser = nullptr;
    QPushButton* m_customize = nullptr;
    QPushButton* m_showProjects = nullptr;
    QVariantAnimation* m_cameraSlide = nullptr;
    Connection m_watch;
};

}  // namespace mirovan
