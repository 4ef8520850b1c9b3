// The program's model exporting a project through the agent's "export" tool while the
// project's editor is open beside it, the way an agent finishes a recording: the most the
// export adds to the process's resident memory ("peak_mib", goal at most 300) beside its
// time from the call to the movie ("export_s"), for a phone recording of 1080 × 2340 at 60 fps of 3 and 30 s with a song
// of ten minutes as its music, exported at portrait 1080p in H.264 and HEVC.
// Run pinned to two cores: taskset -c 0,1 build/test/bench/agent_export_bench (every
// thread, x265's included, is held on them), with HOME in a folder of its own: the movies
// go where the stage's exports go.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "HeldAffinity.h"
#include "PhoneRecordingBundle.h"
#include "app/AppTestSupport.h"
#include "editor/model/EditorModel.h"
#include "fakes/PeakMemory.h"
#include "media/project/OpenEditors.h"
#include "media/project/ProjectAudioMixer.h"
#include "platform/core/AllocatorArenas.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSongSeconds = 600;

fs::path scratch() {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("mirovan-agent-export-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

const fs::path& longSong() {
    static const fs::path song = [] {
        const fs::path file = scratch() / "Long song.m4a";
        bench::runCommand("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=330:sample_rate=48000:duration=" +
                          std::to_string(kSongSeconds) + " -ac 2 -c:a aac '" + file.string() + "'");
        return file;
    }();
    return song;
}

// The program's root model with the agent's tools, pumped by the caller.
struct AgentProgram {
    AgentProgram() {
        apptest::ensureApplication();
        analytics.start();
    }

    AppModel::Platform platform() {
        AppModel::Platform platform = apptest::testPlatform(executor, settings, secrets, analytics);
        platform.projectsFolder = scratch() / "Mirovan";
        return platform;
    }

    // The tool's answer, however long the work behind it takes.
    std::string call(const std::string& tool, JSONValue::Object arguments) {
        std::optional<MCPToolResult> answer;
        app.mcp().tools().call(tool, JSONValue(std::move(arguments)),
                               [&](MCPToolResult result) { answer = std::move(result); });
        executor.runUntil([&] { return answer.has_value(); }, std::chrono::minutes(20));
        return answer ? answer->joinedText() : "no answer";
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    apptest::RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    AppModel app{platform()};
};

void exportThroughTheAgent(benchmark::State& state, const std::string& format) {
    const auto duration = static_cast<double>(state.range(0));
    const std::string name = "Agent-" + std::to_string(state.range(0)) + "-" + format;
    fs::remove_all(scratch() / (name + ".mirovan"));
    const ProjectBundle bundle = bench::phoneRecordingBundle(scratch(), name, duration);
    AgentProgram program;
    EditorServices services(program.executor);
    services.mixer = &ProjectAudioMixer::mix;
    const auto editor = EditorModel::open(bundle, services);
    program.app.openEditors().registerEditor(bundle.url(), editor);
    const JSONValue::Object project{{"project_path", bundle.url().string()}};
    auto with = [&](JSONValue::Object arguments) {
        arguments.insert(project.begin(), project.end());
        return arguments;
    };
    const std::string added = program.call("add_music", with({{"file_path", longSong().string()}}));
    if (!added.starts_with("Added music")) {
        state.SkipWithError(added.c_str());
        return;
    }
    program.executor.runUntilIdle();
    std::string exported;
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long residentBefore = testing::statusKilobytes("VmRSS:");
        const auto start = Clock::now();
        exported = program.call("export", with({{"format", format}, {"resolution", "1080p"}}));
        while (exported.starts_with("Still exporting"))
            exported = program.call("export_status", {});
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        peak = double(testing::statusKilobytes("VmHWM:") - residentBefore) / 1024;
    }
    if (!exported.starts_with("Exported: ")) {
        state.SkipWithError(exported.c_str());
        return;
    }
    fs::remove(exported.substr(std::string("Exported: ").size()));
    state.counters["export_s"] = seconds;
    // What the export added to the process's resident memory at its peak (goal at most 300).
    state.counters["peak_mib"] = peak;
}

void BM_AgentExportH264(benchmark::State& state) { exportThroughTheAgent(state, "h264"); }
void BM_AgentExportHevc(benchmark::State& state) { exportThroughTheAgent(state, "hevc"); }

BENCHMARK(BM_AgentExportH264)->Arg(3)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AgentExportHevc)->Arg(3)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The memory and speed measured are the program's, with its allocator.
    runWithBoundedAllocatorArenas(argv);
    // x265's threads would leave the pinned cores otherwise.
    const HeldAffinity held;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(scratch());
    return 0;
}
