#pragma once

#include <QWidget>

namespace mirovan {

class AppModel;
class SceneOpener;

// Stand-in for the stage window's content until the stage is built. It does what the
// rest of the application relies on: installs the editor and library openers on the
// root model and opens the projects that were asked for before it existed.
class StageView : public QWidget {
public:
    StageView(AppModel& model, SceneOpener& scenes, QWidget* parent = nullptr);
};

}  // namespace mirovan
