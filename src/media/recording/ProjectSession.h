#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "media/recording/CaptureDevices.h"
#include "media/recording/CaptureRecorders.h"
#include "media/recording/PhoneFeed.h"
#include "media/recording/RecordingSink.h"
#include "media/recording/StageRecordingSource.h"
#include "media/recording/WriterQueue.h"
#include "model/look/Appearance.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/Date.h"
#include "model/project/recording/ProjectMeta.h"
#include "model/project/recording/RecordingLog.h"
#include "model/project/recording/TapEvent.h"
#include "model/project/recording/TouchGesture.h"
#include "platform/core/DisplayLinkDriver.h"
#include "platform/core/Task.h"

namespace mirovan {

// What a recording needs besides the live stage.
struct RecordingServices {
    MainExecutor& main;
    PhoneFeed& phone;
    CaptureDevices& devices;
    DisplayLinkFactory displayLink;
    // The host clock (tests pass virtual time).
    std::function<double()> now = hostSeconds;
    // What each tap did to the screen, judged on the finished recording for the first
    // edit's zoom suggestions; none: every tap's effect is unknown.
    using TapEffectsOf =
        std::function<Task<std::map<double, TapEffect>>(const std::vector<TouchGesture>&, const ProjectContent&)>;
    TapEffectsOf tapEffects{};
};

// One recording in progress: its sink and writers, its microphone and camera, the log of
// the stage sampled on every display refresh, and the bundle's documents, checkpointed
// while it runs and written whole at the end. All documents go through one serial
// writer, so the final ones are written after every checkpoint and never overwritten.
class ProjectSession : public std::enable_shared_from_this<ProjectSession> {
public:
    static constexpr double checkpointInterval = 2.0;
    static constexpr double logCheckpointInterval = 6.0;

    // Makes the session for a new bundle (creating its "recording" folder). Throws
    // RecordingError(nothingToRecord) without stage geometry, or the file system's error.
    // Main thread, like everything but the sink's appends.
    static std::shared_ptr<ProjectSession> start(StageRecordingSource& source, ProjectBundle bundle,
                                                 double backingScale, RecordingServices services);
    ~ProjectSession();

    // Called on the main thread with the first writer problem, at most once.
    std::function<void(std::exception_ptr)> onProblem;
    // Called on the main thread with a sentence for the user when the recording goes on
    // but may not hold what they expect, at most once for each cause.
    std::function<void(const std::string&)> onWarning;
    // The voice track's first seconds of exact zeros after which the user is warned.
    static constexpr double silentVoiceWarningSeconds = 3;
    static constexpr const char* silentVoiceWarning =
        "The microphone has given only silence so far. Check that it isn't muted, or stop and record again.";

    // Opens the microphone and the camera when wanted, before the clock starts (during
    // the countdown): they take a second or more to give their first data, which would
    // otherwise be missing from the start of their tracks. Nothing they give before
    // startMedia is kept. Call once, before startMedia.
    void openSources(bool voice, bool webcam, const std::string& cameraID);
    // Starts the clock, the phone's media, the first checkpoint and the tick. Gives the
    // problems of the sources that could not open.
    std::vector<std::exception_ptr> startMedia();
    // Both are refused while paused and from the moment the session finishes.
    void addFlag();
    void addKeystroke();
    // Closes everything and writes the documents; gives the duration in recording
    // seconds. Throws the first failed write.
    Task<double> finish();

    RecordingSink& sink() { return *m_sink; }
    const ProjectBundle& bundle() const { return m_bundle; }
    const RecordingLog& log() const { return m_log; }
    const PhonePlacement& placement() const { return m_placement; }

    // The first edit document of a recording that lasted `duration`, its zooms suggested
    // with the taps' effects.
    static ProjectEdits firstEdits(const Appearance& look, const RecordingLog& log, const PhonePlacement& placement,
                                   double duration, const std::map<double, TapEffect>& tapEffects);

private:
    ProjectSession(StageRecordingSource& source, ProjectBundle bundle, double backingScale, RecordingServices services,
                   PhonePlacement placement, Appearance look);
    bool tick();
    void checkpoint();
    // A voice track of nothing but exact zeros for its first seconds: a microphone that
    // opened without giving sound.
    void warnOfSilentVoice();
    ProjectMeta makeMeta(double duration) const;
    // The effects of the recording's taps on its finished video.
    Task<std::map<double, TapEffect>> judgeTaps(const std::vector<VideoSegment>& segments, const ProjectMeta& meta);

    ProjectBundle m_bundle;
    StageRecordingSource& m_source;
    RecordingServices m_services;
    std::shared_ptr<RecordingSink> m_sink;
    std::unique_ptr<VoiceRecorder> m_voice;
    std::unique_ptr<WebcamRecorder> m_webcam;
    std::vector<std::exception_ptr> m_sourceProblems;
    PhonePlacement m_placement;
    Appearance m_look;
    double m_backingScale;
    Date m_createdAt;
    RecordingLog m_log;
    // The log as the document queue last wrote it, and how much of `m_log` it holds.
    // Entries are only ever appended, so a checkpoint sends just the new ones.
    class LogCopy {
    public:
        std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
        RecordingLog newEntries(const RecordingLog& current);

    private:
        std::size_t m_samples = 0, m_flags = 0, m_webcamMoves = 0, m_keystrokes = 0;
    } m_logCopy;
    double m_lastCheckpoint = 0;
    // The pointer's last press or release in the log, or before the recording.
    std::uint64_t m_seenPressChange = 0;
    bool m_hasWarnedOfSilentVoice = false;
    double m_lastLogCheckpoint = 0;
    bool m_hasReportedProblem = false;
    bool m_isFinishing = false;
    bool m_isAttached = false;
    std::unique_ptr<DisplayLinkDriver> m_driver;
    // The bundle's documents, written one at a time in order.
    WriterQueue m_documents{"Mirovan.Documents"};
};

}  // namespace mirovan
