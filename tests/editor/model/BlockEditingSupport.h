/*
 * Builds blocks from a start and an end, and provides a fixture that opens an editor model over a
 * bundle in its own folder. Tests call open() or openWith() first, then set() to put blocks into
 * the document, and then act on the model. Since set() leaves the undo history alone, the steps a
 * test counts come from its own actions.
 */
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan::editortest {

inline ZoomBlock zoomAt(double start, double end) {
    ZoomBlock zoom;
    zoom.start = start;
    zoom.end = end;
    return zoom;
}
inline CaptionLine captionAt(double start, double end) { return {Uuid::random(), start, end, "words"}; }
inline WebcamCue cueAt(double start, double end) { return {Uuid::random(), start, end, WebcamMode::hidden}; }
inline MaskRegion maskAt(double start, double end) {
    MaskRegion mask;
    mask.start = start;
    mask.end = end;
    return mask;
}

// An editor over a plain recording, its document started without suggested zooms, and a
// way to set the document without recording an undo step.
class BlockEditingTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open(double duration = 30, const RecordingLog& log = {}) {
        return openWith(EditorServices(main), duration, log);
    }
    std::shared_ptr<EditorModel> openWith(const EditorServices& services, double duration = 30,
                                          const RecordingLog& log = {}) {
        bundle = makeBundle(folder.path(), duration, log);
        model = EditorModel::open(bundle, services);
        set([](ProjectEdits& edits) { edits.zooms.clear(); });
        return model;
    }
    // Changes a copy of the edits and applies it in one go. It uses model, which is null until
    // open() or openWith() has run.
    void set(const std::function<void(ProjectEdits&)>& change) {
        ProjectEdits edits = model->edits();
        change(edits);
        model->applyEdits(edits);
    }

    // The order matters: bundle's initializer calls folder.path(), so folder has to be built
    // first. As the last member, model is released before the executor and the folder.
    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle{folder.path()};
    std::shared_ptr<EditorModel> model;
};

}  // namespace mirovan::editortest
