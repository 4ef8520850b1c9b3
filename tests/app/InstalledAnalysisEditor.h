#pragma once

#include <filesystem>
#include <memory>

#include "analysis/smartmask/SmartMaskModels.h"
#include "app/InstalledMaskAnalysis.h"
#include "editor/model/MaskEditingSupport.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan::test {

// An editor over a recorded bundle whose mask analysis is the installed one, working on
// real threads (two for follows, two for picks) while the test pumps the main executor.
struct InstalledAnalysisEditor {
    InstalledAnalysisEditor(const ProjectBundle& bundle, const std::filesystem::path& modelsFolder)
        : models(modelsFolder) {
        setup->setInstalled(true);
        EditorServices services(main);
        services.makePipeline = [](const ProjectContent&) {
            return std::make_unique<editortest::PlainPipeline>();
        };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        services.workers = &workers;
        services.smartMaskSetup = setup;
        services.maskAnalysis = std::make_shared<InstalledMaskAnalysis>(setup, workers, picks, models);
        model = EditorModel::open(bundle, services);
        main.runUntilIdle();
    }
    // Pumps until the running follow ends; false when it outlasts two minutes.
    bool followEnds() {
        return main.runUntil([this] { return !model->following().maskTracking().get(); }, std::chrono::seconds(120));
    }

    ManualExecutor main;
    ThreadPool workers{2};
    ThreadPool picks{2};
    SmartMaskModelFolder models;
    std::shared_ptr<FakeSmartMaskSetup> setup = std::make_shared<FakeSmartMaskSetup>();
    std::shared_ptr<EditorModel> model;
};

}  // namespace mirovan::test
