#pragma once

#include <QWidget>

namespace mirovan {

class SceneOpener;
class SceneRequests;

// Stand-in for the stage window's content until the stage is built. It does what the
// rest of the application relies on: attaches the window opener to the editor requests,
// which opens the projects that were asked for before it existed.
class StageView : public QWidget {
public:
    StageView(SceneRequests& requests, SceneOpener& scenes, QWidget* parent = nullptr);
};

}  // namespace mirovan
