#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <fstream>
#include <set>
#include <sys/stat.h>

#include "app/AppTestSupport.h"
#include "services/CrashReporter.h"
#include "app/MirovanApp.h"
#include "library/LibraryGrid.h"
#include "library/LibraryView.h"
#include "media/MediaTestSupport.h"
#include "media/project/MedialessBundle.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/QtMainExecutor.h"
#include "ui/ChildrenOfType.h"
#include "fakes/X11TestInput.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;

constexpr int kProjects = 1000;

ProjectBundle project(const std::filesystem::path& root, const std::string& name, double createdAt, double duration) {
    const ProjectBundle bundle = test::makeMedialessBundle(root, duration, {}, name);
    ProjectMeta meta;
    meta.createdAt = {createdAt};
    meta.duration = duration;
    meta.videoSize = {320, 640};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    return bundle;
}

// A library as people's folders hold them: many projects, one with a real recording,
// and entries that would hang, flood or mislead a plain reader.
struct HostileLibrary {
    testing::TemporaryFolder folder;
    std::filesystem::path root = folder / "Mirovan";
    std::vector<std::string> newestFirst;

    HostileLibrary() {
        std::filesystem::create_directories(root);
        // Creation times in another order than the names, so a listing in folder or
        // name order shows.
        std::vector<std::pair<double, std::string>> projects;
        for (int index = 0; index < kProjects; ++index) {
            const std::string name = "Project " + std::to_string(index);
            const double createdAt = 1000 + (index * 7919) % kProjects;
            project(root, name, createdAt, 20);
            projects.emplace_back(createdAt, name + ".mirovan");
        }
        const ProjectBundle filmed = project(root, "Filmed", 5000, 1);
        test::makeMovie(filmed.recordingFolder() / "screen.mp4", 1, 10, "libx264", false);
        filmed.writeSegments({VideoSegment{"screen.mp4", 0, 1, 320, 640}});
        projects.emplace_back(5000, "Filmed.mirovan");
        // A pipe blocks a plain read forever; a link to a device reads without end.
        std::filesystem::create_directories(root / "Fifo.mirovan");
        ::mkfifo((root / "Fifo.mirovan" / "meta.json").c_str(), 0600);
        std::filesystem::create_directories(root / "Zero.mirovan");
        std::filesystem::create_symlink("/dev/zero", root / "Zero.mirovan" / "meta.json");
        // Edits too large to read and nested past any honest depth: listed at their
        // recorded length.
        const ProjectBundle huge = project(root, "Huge", 10, 7);
        std::ofstream(huge.url() / "project.json") << "{}";
        std::filesystem::resize_file(huge.url() / "project.json", 200 << 20);
        const ProjectBundle deep = project(root, "Deep", 20, 9);
        std::ofstream(deep.url() / "project.json") << std::string(10000, '[') << std::string(10000, ']');
        // A segment naming a file outside its folder, where a real movie waits.
        const ProjectBundle escaping = project(root, "Escaping", 30, 5);
        test::makeMovie(escaping.url() / "x.mp4", 1, 10, "libx264", false);
        std::filesystem::rename(escaping.url() / "x.mp4", escaping.url() / "x");
        escaping.writeSegments({VideoSegment{"placeholder.mp4", 0, 5, 320, 640}});
        const std::filesystem::path list = escaping.recordingFolder() / "segments.json";
        std::ifstream in(list);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        text.replace(text.find("placeholder.mp4"), 15, "../x");
        std::ofstream(list, std::ios::trunc) << text;
        for (const auto& [createdAt, name] : {std::pair{30.0, "Escaping.mirovan"}, std::pair{20.0, "Deep.mirovan"},
                                              std::pair{10.0, "Huge.mirovan"}})
            projects.emplace_back(createdAt, name);
        std::stable_sort(projects.begin(), projects.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& project : projects)
            newestFirst.push_back(project.second);
    }
};

// The whole program on a real X display opening its projects window on a hostile
// library, with its own event loop and worker pool.
class LibraryProgramX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        settings.setBool(WelcomeView::kSeenKey, true);
        AppModel::Platform platform{main,   pool, settings, secrets, analytics, {}, {}, nullptr, "", 0, {},
                                    apptest::adbNeverFound};
        platform.projectsFolder = library.root;
        app = std::make_unique<MirovanApp>(AppDelegate::Services{platform, crashes, otherCopies, {}});
        app->launch({});
    }
    void TearDown() override { app.reset(); }

    LibraryView* openLibrary() {
        app->openWindow("library");
        QWidget* window = app->window("library");
        return window ? childOfType<LibraryView>(window) : nullptr;
    }

    HostileLibrary library;
    QtMainExecutor main;
    ThreadPool pool{2, "Mirovan.TestPool"};
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    CrashReporter crashes{settings};
    apptest::FakeOtherCopies otherCopies{main};
    std::unique_ptr<MirovanApp> app;
};

TEST_F(LibraryProgramX11Test, AHostileLibraryListsTheReadableProjectsNewestFirstWithPlaceholderStills) {
    LibraryView* view = openLibrary();
    ASSERT_NE(view, nullptr);
    std::set<std::filesystem::path> finished;
    const Connection watch =
        view->stills().finished().connect([&](const std::filesystem::path& bundle) { finished.insert(bundle); });
    LibraryGrid& grid = view->grid();
    const std::size_t listed = library.newestFirst.size();
    ASSERT_TRUE(pumpUntil([&] { return grid.items().size() >= listed; }, 60s)) << grid.items().size();

    // The pipe and the endless link are left out; everything else is there, newest first.
    std::vector<std::string> names;
    for (const LibraryItem& item : grid.items())
        names.push_back(item.bundle.url().filename().string());
    EXPECT_EQ(names, library.newestFirst);
    const LibraryItem& huge = grid.items()[listed - 1];
    const LibraryItem& deep = grid.items()[listed - 2];
    EXPECT_EQ(huge.editedDuration, 7) << "the oversized edit falls back to the recorded length";
    EXPECT_EQ(deep.editedDuration, 9) << "so does the over-nested one";

    // The recording at the head gets its still; the escaping segment gets the
    // placeholder, however real the movie it names.
    const std::filesystem::path filmed = library.root / "Filmed.mirovan";
    ASSERT_TRUE(pumpUntil([&] { return finished.contains(filmed); }, 60s));
    EXPECT_NE(view->stills().still(filmed), nullptr);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    // The cards at the bottom decode side by side, finishing in any order.
    const std::filesystem::path escaping = library.root / "Escaping.mirovan";
    const std::filesystem::path hugeBundle = library.root / "Huge.mirovan";
    ASSERT_TRUE(pumpUntil([&] { return finished.contains(escaping) && finished.contains(hugeBundle); }, 60s));
    EXPECT_EQ(view->stills().still(escaping), nullptr);
    EXPECT_EQ(view->stills().still(hugeBundle), nullptr);
}

}  // namespace
}  // namespace mirovan
