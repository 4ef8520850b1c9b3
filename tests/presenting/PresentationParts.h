#pragma once

#include "fakes/TestApplication.h"
#include "stage/model/StageParts.h"

namespace mirovan::presentingtest {

// Made before the stage's parts, so that the one application object is one for widgets.
struct WidgetApplication {
    bool applicationMade = (apptest::ensureApplication(), true);
};

// What the windows that show the stage stand on, for tests and benchmarks: the stage
// model's parts under a widget application.
struct PresentationParts : WidgetApplication, stagetest::StageParts {};

}  // namespace mirovan::presentingtest
