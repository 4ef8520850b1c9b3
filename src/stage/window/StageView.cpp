#include "stage/window/StageView.h"

#include "app/SceneRequests.h"

namespace mirovan {

StageView::StageView(SceneRequests& requests, SceneOpener& scenes, QWidget* parent) : QWidget(parent) {
    requests.attach(scenes);
}

}  // namespace mirovan
