#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "platform/core/JsonDocument.h"

namespace mirovan::editortest {

// An editor over a plain recording whose saves the test waits for: the document file's
// writes are counted as they are renamed into place.
class SavedDocumentTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.webcamDeviceID = "cam-1";
        return EditorModel::open(bundle, services);
    }
    std::filesystem::path file(const std::string& name) const { return bundle.url() / name; }
    ProjectEdits saved() const { return decodeJson<ProjectEdits>(parseJson(readText(file("project.json")))); }
    // Lets the pending save fall due and waits for its write.
    void settleSave(EditorModel& model) {
        main.advance(Seconds(EditorSaving::kSaveDelay));
        ASSERT_TRUE(main.runUntil([&] { return watch.count("project.json") > writes; }));
        writes = watch.count("project.json");
        ASSERT_FALSE(model.saving().hasPendingSave());
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path());
    RenameWatch watch{bundle.url()};
    int writes = 0;
};

}  // namespace mirovan::editortest
