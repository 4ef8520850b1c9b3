#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/server/MirovanMCPTools.h"
#include "agent/server/ProjectToolsHost.h"
#include "agent/tools/project/ProjectTools.h"
#include "media/MediaTestSupport.h"
#include "media/project/MedialessBundle.h"
#include "media/project/ProjectExporter.h"
#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan::test {

// The application as the project tools see it, over real bundles: an "open editor" is
// an edit document kept in memory with the undo steps committed to it.
class FakeProjectHost final : public ProjectToolsHost {
public:
    struct Editor {
        ProjectEdits edits;
        std::vector<ProjectEdits> undoSteps;  // the documents before each commit
    };

    explicit FakeProjectHost(const std::filesystem::path& folder)
        : exporter(ProjectExporter::Services{mainExecutor, pool, folder / "exports", {}, {}, {}}, {}),
          projects(folder / "Projects") {}

    MainExecutor& main() override { return mainExecutor; }
    Executor& workers() override { return pool; }
    std::optional<std::filesystem::path> lastRecording() override { return last; }
    std::optional<std::filesystem::path> recordingInProgress() override { return recording; }
    std::optional<ProjectEdits> editorEdits(const ProjectBundle& bundle) override {
        auto editor = editors.find(key(bundle));
        if (editor == editors.end())
            return std::nullopt;
        return editor->second.edits;
    }
    bool commitToEditor(const ProjectBundle& bundle, const ProjectEdits& edits) override {
        auto editor = editors.find(key(bundle));
        if (editor == editors.end())
            return false;
        if (!(editor->second.edits == edits)) {
            editor->second.undoSteps.push_back(editor->second.edits);
            editor->second.edits = edits;
        }
        return true;
    }
    void openEditor(const std::filesystem::path& bundle) override { opened.push_back(bundle); }
    DeviceFrameService& frames() override { return frameService; }
    BackgroundPictureSource& backgroundPictures() override { return backdrop; }
    Appearance stageLook() override { return look; }
    ProjectExporter& stageExporter() override { return exporter; }
    std::filesystem::path projectsFolder() override { return projects; }
    void reloadLibrary() override { ++libraryReloads; }
    TextPlaceReader* textReader() override { return reader; }

    // Opens a fake editor on the bundle with its project.json.
    Editor& openEditorOn(const ProjectBundle& bundle) {
        return editors[key(bundle)] = Editor{ProjectBundle::readEdits(bundle.editsFile()), {}};
    }
    static std::string key(const ProjectBundle& bundle) {
        return std::filesystem::weakly_canonical(bundle.url()).string();
    }

    ManualExecutor mainExecutor;
    ThreadPool pool{2, "ProjectTools.Tests"};
    DeviceFrameService frameService{mainExecutor, pool, {}, SkinMaskStore({})};
    // The desktop wallpaper the stage would show; none unless a test sets one.
    std::shared_ptr<const QImage> wallpaper;
    BackgroundPictureSource backdrop{[this] { return WallpaperPicture{wallpaper, false}; }};
    ProjectExporter exporter;
    std::optional<std::filesystem::path> last;
    std::optional<std::filesystem::path> recording;
    std::map<std::string, Editor> editors;
    std::vector<std::filesystem::path> opened;
    Appearance look;
    std::filesystem::path projects;
    int libraryReloads = 0;
    TextPlaceReader* reader = nullptr;
};

// The tools with the project handlers installed, called the way the server calls them.
struct ProjectToolsFixture {
    explicit ProjectToolsFixture(const std::filesystem::path& folder) : host(folder) {
        installProjectTools(*tools, host);
    }

    MCPToolResult call(std::string tool, JSONValue arguments = JSONValue::Object{}) {
        std::optional<MCPToolResult> answer;
        tools->call(std::move(tool), std::move(arguments), [&](MCPToolResult result) { answer = std::move(result); });
        host.mainExecutor.runUntil([&] { return answer.has_value(); }, std::chrono::seconds(120));
        return answer.value_or(MCPToolResult::error("no answer"));
    }
    MCPToolResult call(std::string tool, const std::string& json) { return call(std::move(tool), JSONValue::parse(json)); }

    FakeProjectHost host;
    std::shared_ptr<MirovanMCPTools> tools = std::make_shared<MirovanMCPTools>(host.mainExecutor, nullptr);
};

// A project bundle "Demo.mirovan" in `folder` without media: a recording of `duration`
// seconds on a 1000 x 600 stage with a 320 x 640 screen, the log given, and an edit that
// keeps it whole.
inline ProjectBundle makeProject(const std::filesystem::path& folder, double duration, const RecordingLog& log = {},
                                 const std::string& name = "Demo") {
    ProjectBundle bundle = makeMedialessBundle(folder, duration, log, name);
    ProjectEdits edits;
    ClipSlice whole;
    whole.end = duration;
    edits.slices = {whole};
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    return bundle;
}

// One touch of a recording: pressed from `start` at `at` (phone-relative), released at
// `end` at `to` (a swipe when it differs).
struct Touch {
    double start;
    double end;
    Point at{0.5, 0.5};
    std::optional<Point> to{};
};

// A log whose gestures are exactly the touches given, in time order.
inline RecordingLog touchLog(const std::vector<Touch>& touches, double duration) {
    RecordingLog log;
    auto add = [&](double time, Point pointer, bool pressed) {
        LiveSample sample;
        sample.time = time;
        sample.pointer = pointer;
        sample.isPressed = pressed;
        log.samples.push_back(sample);
    };
    add(0, {0.5, 0.5}, false);
    for (const Touch& touch : touches) {
        const Point release = touch.to.value_or(touch.at);
        add(touch.start, touch.at, true);
        if (touch.to)
            add((touch.start + touch.end) / 2, release, true);
        add(touch.end, release, false);
    }
    add(duration, {0.5, 0.5}, false);
    return log;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace mirovan::test
