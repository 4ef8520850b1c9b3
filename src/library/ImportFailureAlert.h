#pragma once

class QMessageBox;
class QWidget;

namespace mirovan {

class VideoImportFlow;

// The "Can't Import" alert for the import flow's failure. The projects window and the
// stage both follow the flow; one alert stands for the whole program, over the window
// the user is in, with "Can't Import" as its headline (window managers often draw no
// title on a dialog) and the flow's words under it. OK clears the failure.
class ImportFailureAlert {
public:
    // Shows the alert while the flow has a failure and no import sheet holds a video,
    // closes it when the failure has gone. `fallback` is its window when none of the
    // program's is active.
    static void follow(VideoImportFlow& flow, QWidget* fallback);
    // The alert on screen, or null.
    static QMessageBox* shown();
};

}  // namespace mirovan
