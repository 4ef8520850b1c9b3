/*
 * Finds, checks and keeps the server file, and publishes the result as a file in use and a problem
 * sentence. refresh and choose do their file work on the workers with copied values, then return
 * to write the published fields. noteFailure adds what a streaming attempt revealed, without
 * touching the file in use.
 */
#include "device/viewer/ScrcpyServerChoice.h"

#include <variant>

#include "device/android/ScrcpyServerFileError.h"
#include "device/android/ScrcpySession.h"
#include "device/android/ScrcpySessionError.h"
#include "device/viewer/DeviceViewerCore.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

namespace {

std::string missingSentence() {
    return ScrcpySessionError::description(ScrcpySessionError::Kind::serverResourceMissing, 0);
}

}  // namespace

const std::filesystem::path& ScrcpyServerChoice::ownCopy() const { return m_core.serverPlaces.ownCopy; }

Task<void> ScrcpyServerChoice::refresh() {
    // Held weakly because the object may go while the worker runs; the members are reached again
    // only through this reference after the wait.
    const AliveRef<ScrcpyServerChoice> self = m_core.weak(this);
    const std::optional<std::filesystem::path> found = findScrcpyServerFile(&m_core.settings, m_core.serverPlaces);
    // The check answers with a sentence in every case, and an empty one means no problem was
    // found.
    auto check = [found] { return found ? scrcpyServerFileProblem(*found) : missingSentence(); };
    const std::string problemFound = co_await runBlocking(m_core.workers, check);
    ScrcpyServerChoice& choice = self.lock();
    // The file found is published even when the check found a problem with it.
    choice.fileInUse = found;
    choice.problem = problemFound.empty() ? std::nullopt : std::optional(problemFound);
}

Task<bool> ScrcpyServerChoice::choose(std::filesystem::path file) {
    const AliveRef<ScrcpyServerChoice> self = m_core.weak(this);
    // The two expected errors come back from the worker as a sentence in the variant, while any
    // other exception leaves choose through the wait.
    auto keep = [file, places = m_core.serverPlaces]() -> std::variant<ScrcpyServerCopy, std::string> {
        try {
            return keepChosenScrcpyServerFile(file, places);
        } catch (const ScrcpyServerFileError& refused) {
            return std::string(refused.what());
        } catch (const FileWriteError& failed) {
            return "Mirovan could not keep a copy of the server file: " + std::string(failed.what()) + ".";
        }
    };
    const auto kept = co_await runBlocking(m_core.workers, keep);
    ScrcpyServerChoice& choice = self.lock();
    if (const auto* refused = std::get_if<std::string>(&kept)) {
        // A refusal changes only the problem: the settings and the file in use stay as they were.
        choice.problem = *refused;
        co_return false;
    }
    const ScrcpyServerCopy& copy = std::get<ScrcpyServerCopy>(kept);
    // The path and digest settings describe the same copy, so they are written together, and only
    // after the copy succeeded.
    choice.m_core.settings.setString(ScrcpySession::serverPathSetting, copy.file.string());
    choice.m_core.settings.setString(digestSetting, copy.sha256);
    choice.fileInUse = copy.file;
    choice.problem = std::nullopt;
    co_return true;
}

// Rethrows the error to sort it by type. Errors that say nothing about the server file, such as a
// session failure of another kind, leave the problem as it was.
void ScrcpyServerChoice::noteFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ScrcpyServerFileError& refused) {
        problem = std::string(refused.what());
    } catch (const ScrcpySessionError& failed) {
        if (failed.kind() == ScrcpySessionError::Kind::serverResourceMissing)
            problem = std::string(failed.what());
    } catch (...) {
    }
}

}  // namespace mirovan
