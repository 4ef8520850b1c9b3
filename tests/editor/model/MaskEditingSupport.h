/*
 * Sets up editors for mask tests with a plain picture and a faked analysis. `MaskEditing` owns the
 * folder, executor, bundle and fakes, and each editor it opens shares them, so a project can be
 * opened again with its state kept. The free helpers build frame times and the mask frames that go
 * with them.
 */
#pragma once

#include <memory>
#include <set>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "fakes/FakeMaskAnalysis.h"
#include "fakes/FakeSmartMaskSetup.h"

namespace mirovan::editortest {

// Draws nothing and maps the video onto the whole preview, so preview and video points agree.
class PlainPipeline final : public EmptyFramesPipeline {
public:
    void rebuild(const ProjectEdits& edits, double, bool) override { drawnMasks.push_back(edits.masks.size()); }
    std::optional<PhonePlacement> placement() const override {
        return PhonePlacement{{1000, 600}, {{0, 0}, {1000, 600}}};
    }
    std::vector<std::size_t> drawnMasks;  // masks in each rebuilt renderer
};

// A 256-square frame per time with the object over `rect` of the video.
inline SmartMaskFrames framesOver(const std::vector<double>& times, const Rect& rect) {
    // The same mask is appended once per time, so the pixels lie frame after frame in the order of
    // `times`.
    SmartMaskFrames frames;
    frames.times = times;
    frames.side = 256;
    for (std::size_t f = 0; f < times.size(); ++f) {
        SmartMaskPrompt box{0, rect, {}, {}};
        const std::vector<uint8_t> cells = box.boxMask(256, 255, 0);
        frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
    }
    return frames;
}

// Includes `to` despite rounding: from 0 to 0.3 by 0.1, the last time computes to slightly over
// 0.3 and the slack keeps it, giving four times. The step must be positive, or the loop does not
// end.
inline std::vector<double> framesEvery(double from, double to, double step) {
    std::vector<double> times;
    for (int i = 0; from + i * step <= to + 1e-9; ++i)
        times.push_back(from + i * step);
    return times;
}

// An editor with the smart-mask models installed and the analysis faked.
class MaskEditing {
public:
    explicit MaskEditing(double duration = 40) : bundle(makeBundle(folder.path(), duration)) {}

    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.makePipeline = [](const ProjectContent&) { return std::make_unique<PlainPipeline>(); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        setup->setInstalled(true);
        services.smartMaskSetup = setup;
        services.maskAnalysis = analysis;
        auto model = EditorModel::open(bundle, services);
        main.runUntilIdle();
        return model;
    }
    std::set<std::string> maskFiles() const {
        std::set<std::string> names;
        // If the masks folder does not exist, the error is swallowed and the set is empty.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(bundle.masksFolder(), ignored))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Null when no mask has the id. The pointer refers to the model's own list, so look it up
    // again after an edit.
    static const MaskRegion* find(const EditorModel& model, const Uuid& id) {
        for (const MaskRegion& mask : model.edits().masks)
            if (mask.id == id)
                return &mask;
        return nullptr;
    }

    // Must stay ahead of `bundle`, which the constructor builds from its path.
    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle;
    std::shared_ptr<FakeSmartMaskSetup> setup = std::make_shared<FakeSmartMaskSetup>();
    std::shared_ptr<FakeMaskAnalysis> analysis = std::make_shared<FakeMaskAnalysis>();
};

}  // namespace mirovan::editortest
