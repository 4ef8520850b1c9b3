/*
 * Builds an inspector column on top of the base fixture's model and gives tests short ways to read
 * what it shows. The lookup of the current pane settles first, so a selection made just before has
 * taken effect by then.
 */
#pragma once

#include <optional>
#include <stdexcept>

#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "media/project/ProjectBundle.h"

namespace mirovan::inspectortest {

// The inspector column over a 60 s recording in one slice.
class BlockInspectorFixture : public InspectorFixture {
protected:
    void SetUp() override {
        InspectorFixture::SetUp();
        makeInspector();
    }
    void TearDown() override {
        inspector.reset();
        InspectorFixture::TearDown();
    }
    void makeInspector() {
        inspector.emplace(*model);
        inspector->resize(360, 900);
        inspector->show();
        settle();
    }
    template <class Pane>
    Pane& shown() {
        settle();
        auto* pane = dynamic_cast<Pane*>(inspector->content());
        if (!pane)
            throw std::runtime_error("another inspector is shown");
        return *pane;
    }
    QString detail() { return childOfType<InspectorHeader>(inspector->content())->detail(); }
    QString title() { return childOfType<InspectorHeader>(inspector->content())->title(); }
    // Closes the editor and reads what it saved.
    ProjectEdits saved() {
        // The order matters: the inspector sits on the model, so it goes first, then the model
        // closes, and only then is the edits file read.
        inspector.reset();
        model->close();
        return ProjectBundle::readEdits(bundle->editsFile());
    }

    std::optional<EditorInspector> inspector;
};

}  // namespace mirovan::inspectortest
