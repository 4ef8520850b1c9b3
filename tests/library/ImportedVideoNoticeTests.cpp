/*
 * Checks the notice an editor shows for an imported video. The first test passes hand-built edits
 * straight to the message function and compares whole sentences. The others open editor windows on
 * bundles without media and look the notice up by its object name. One of them changes the zooms
 * through the model while the window is open and then hides the notice; the last expects no such
 * widget for projects that were not imported.
 */
#include "library/ImportedVideoNotice.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "editor/model/EditorModel.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "media/project/MedialessBundle.h"

namespace mirovan {
namespace {

// The block lasts one second, so callers that want blocks apart need starts more than a second
// from each other.
ZoomBlock zoomFrom(ZoomOrigin origin, double start) {
    ZoomBlock zoom;
    zoom.start = start;
    zoom.end = start + 1;
    zoom.origin = origin;
    return zoom;
}

TEST(ImportedVideoNoticeTest, CountsOnlyTheSuggestedZooms) {
    const struct {
        std::vector<ZoomOrigin> origins;
        const char* message;
    } cases[] = {
        {{}, "Imported video: there is no tap data, so add zooms yourself with the Zoom track."},
        {{ZoomOrigin::edited, ZoomOrigin::recorded},
         "Imported video: there is no tap data, so add zooms yourself with the Zoom track."},
        {{ZoomOrigin::suggested, ZoomOrigin::edited},
         "Imported video: 1 zoom suggested from screen changes. Keep, move or delete them in the Zoom track."},
        {{ZoomOrigin::suggested, ZoomOrigin::suggested, ZoomOrigin::recorded, ZoomOrigin::suggested},
         "Imported video: 3 zooms suggested from screen changes. Keep, move or delete them in the Zoom track."},
    };
    for (const auto& [origins, message] : cases) {
        ProjectEdits edits;
        // The list's size before the push sets the start, so three origins give blocks at 0 to 1,
        // 2 to 3 and 4 to 5 seconds, without overlap.
        for (const ZoomOrigin origin : origins)
            edits.zooms.push_back(zoomFrom(origin, static_cast<double>(edits.zooms.size()) * 2));
        EXPECT_EQ(ImportedVideoNotice::message(edits).toStdString(), message);
    }
}

class ImportedVideoNoticeEditorTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    std::unique_ptr<EditorWindow> open(std::optional<ProjectSource> source, const std::string& name) {
        const ProjectBundle bundle = test::makeMedialessBundle(folder.path(), 10, {}, name, source);
        auto window = std::make_unique<EditorWindow>(services(), bundle.url());
        window->resize(1320, 880);
        window->show();
        return window;
    }
};

TEST_F(ImportedVideoNoticeEditorTest, AnImportedProjectsEditorFollowsItsZoomsUntilHidden) {
    auto imported = open(ProjectSource::imported, "Imported");
    auto* notice = imported->view()->findChild<QWidget*>(QStringLiteral("importedVideoNotice"));
    ASSERT_NE(notice, nullptr);
    // The label is looked up and its text read at each call, so a check sees the message as it
    // stands after the latest edit.
    const auto shown = [notice] {
        return notice->findChild<QLabel*>(QStringLiteral("importedVideoNoticeMessage"))->text();
    };
    EXPECT_TRUE(notice->isVisible());
    EditorModel& editor = *imported->model();
    editor.edit(std::nullopt, [](ProjectEdits& edits) {
        edits.zooms = {zoomFrom(ZoomOrigin::suggested, 1), zoomFrom(ZoomOrigin::suggested, 4)};
    });
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Imported video: 2 zooms suggested")));
    editor.edit(std::nullopt, [](ProjectEdits& edits) { edits.zooms.pop_back(); });
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Imported video: 1 zoom suggested")));
    editor.edit(std::nullopt, [](ProjectEdits& edits) { edits.zooms.clear(); });
    EXPECT_EQ(shown(),
              "Imported video: there is no tap data, so add zooms yourself with the Zoom track.");

    auto* hide = notice->findChild<QToolButton*>(QStringLiteral("importedVideoNoticeHide"));
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide"));
    hide->click();
    EXPECT_FALSE(notice->isVisible());
    // An edit of the zooms refreshes the message, so this one shows that the refresh does not
    // bring a hidden notice back.
    editor.edit(std::nullopt, [](ProjectEdits& edits) { edits.zooms = {zoomFrom(ZoomOrigin::suggested, 1)}; });
    EXPECT_FALSE(notice->isVisible()) << "hidden until the editor is opened again";
}

TEST_F(ImportedVideoNoticeEditorTest, RecordedProjectsShowNoNotice) {
    // The second pair holds an empty source, for metadata that does not say where the video came
    // from; it has to count as recorded, not as imported.
    for (const auto& [source, name] : {std::pair{std::optional(ProjectSource::recorded), "Recorded"},
                                       std::pair{std::optional<ProjectSource>(), "Older"}}) {
        auto window = open(source, name);
        EXPECT_EQ(window->view()->findChild<QWidget*>(QStringLiteral("importedVideoNotice")), nullptr) << name;
    }
}

}  // namespace
}  // namespace mirovan
