#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "media/recording/ProjectSession.h"
#include "media/recording/RecordingSettings.h"
#include "model/look/RecordingOptions.h"
#include "model/project/recording/Date.h"
#include "platform/core/AnalyticsEvent.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// A problem of the recorder as the user reads it.
struct RecordingFailure {
    std::string message;
    // Of a recording that failed, the part kept on disk as a project that opens.
    std::optional<RecordedClip> kept{};
    friend bool operator==(const RecordingFailure&, const RecordingFailure&) = default;
};

using RecordingEventProperties = std::map<std::string, std::variant<std::string, bool>>;

// The live recorder of the stage: counts down, records the stage into a new project
// bundle through a recording session, pauses, stops, and keeps the last kept recording
// for the completion card. Main thread only.
class StageRecorder {
public:
    struct State {
        enum class Kind { idle, starting, countingDown, recording, paused, stopping };
        Kind kind = Kind::idle;
        int count = 0;        // countingDown: the number shown
        Date since{};         // recording: the elapsed time is now minus this
        double elapsed = 0;   // paused
        friend bool operator==(const State&, const State&) = default;
    };

    struct Services {
        RecordingServices recording;
        // The user's videos and pictures folders.
        std::function<std::filesystem::path()> moviesFolder;
        std::function<std::filesystem::path()> picturesFolder;
        std::function<void(std::string_view event, const RecordingEventProperties& properties)> sendEvent;
        // Shows the file selected in the file manager.
        std::function<void(const std::filesystem::path&)> reveal;
        // Moves a file or folder to the desktop's trash; throws when it cannot.
        std::function<void(const std::filesystem::path&)> moveToTrash;
        std::function<Date()> wallClock = Date::now;
        // Told whether the recorder is active (not idle) each time that changes.
        std::function<void(bool active)> onActiveChange;
    };

    // Throws std::invalid_argument when a procedure of `services` is missing.
    explicit StageRecorder(Services services);
    ~StageRecorder();
    StageRecorder(const StageRecorder&) = delete;
    StageRecorder& operator=(const StageRecorder&) = delete;

    const State& state() const { return m_state.get(); }
    Observed<State>& stateChanges() { return m_state; }
    Observed<std::optional<RecordedClip>> lastClip;
    Observed<std::optional<RecordingFailure>> warning;
    Observed<std::optional<RecordingFailure>> failure;
    // Told the file of each screenshot saved.
    Signal<std::filesystem::path> screenshotSaved;
    // The running session: set while recording, paused and stopping.
    ProjectSession* session() const { return m_session.get(); }
    bool isBusy() const;

    // Nothing unless idle. Counts down from 3 when `countdown` is on. The start runs as a
    // task on the main executor, owned by the recorder.
    void start(StageRecordingSource& source, bool countdown, bool voice, bool webcam, std::string webcamID,
                     double backingScale);
    void togglePause();
    // Ends the recording and keeps it, or discards it (to the trash); also cancels a
    // countdown.
    void stop(bool keep);
    void revealLastClip();
    void trashLastClip();
    // A still of the live stage at the resolution, saved as PNG in the pictures folder.
    void saveScreenshot(StageRecordingSource& source, RecordingResolution resolution, double backingScale);

    // The folder "Mirovan" in one of the user's folders; not created here.
    static std::filesystem::path recordingsFolder(const std::filesystem::path& standardFolder);
    // "<prefix> yyyy-MM-dd at HH.mm.ss" in local time, with Western digits.
    static std::string datedName(std::string_view prefix, Date date);

private:
    void setState(State state);
    void setFailure(const std::exception_ptr& error);
    void finishRecording(RecordedClip clip, bool keep, std::exception_ptr error);
    Task<void> run(StageRecordingSource& source, bool countdown, bool voice, bool webcam, std::string webcamID,
                   double backingScale, uint64_t number);
    Task<void> awaitFinish(std::shared_ptr<ProjectSession> session, bool keep);

    Services m_services;
    Observed<State> m_state;
    std::shared_ptr<ProjectSession> m_session;
    // Each start's number; a start that finds another number after a wait was superseded.
    uint64_t m_startNumber = 0;
    TaskHandle m_starting;
    TaskHandle m_finishing;
    // Lets callbacks that a session holds tell whether the recorder still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mirovan
