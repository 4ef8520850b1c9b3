/*
 * Gathers document changes into delayed saves and makes one last, blocking save on closing. Each
 * change restarts a delayed call, which hands the current edits to the saver; the result comes
 * back through a weak reference and sets or clears the error sentence. Closing cancels that delay,
 * waits for its own write and, if the write fails, tries a recovery copy.
 */
#include "editor/model/EditorSaving.h"

#include "editor/model/EditsSaver.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kLog("EditorModel");

}  // namespace

EditorSaving::EditorSaving(EditorCore& core)
    : m_core(core), m_saver(std::make_unique<EditsSaver>(core.services().main, core.bundle())) {}

EditorSaving::~EditorSaving() { m_saveCall.cancel(); }

void EditorSaving::opened(bool canSave, const std::optional<std::string>& problem) {
    m_canSave = canSave;
    if (problem)
        m_saveError.set(problem);
}

void EditorSaving::documentChanged() {
    // Never reset, so that closing a project that may not be written over can tell whether there
    // are edits to rescue.
    m_changedSinceOpen = true;
    scheduleSave();
}

EditorSaving::CloseOutcome EditorSaving::saveForClosing(const std::optional<std::filesystem::path>& recoveryFolder) {
    // The save below takes the current edits itself; a call left waiting could start another one
    // after it.
    m_saveCall.cancel();
    m_saveCall = {};
    CloseOutcome outcome;
    std::optional<std::string> failure;
    if (m_canSave) {
        const EditsSaver::Result result = m_saver->saveAndWait(m_core.edits());
        if (result.outcome == EditsSaver::Outcome::failed)
            failure = "Changes can't be saved to " + projectName() + ". " + result.reason;
    } else if (m_changedSinceOpen) {
        // The sentence set on opening may have been dismissed since, hence the general one as a
        // fallback.
        failure = m_saveError.get().value_or("Changes can't be saved to " + projectName() + ".");
    }
    if (failure) {
        // The document is not dropped: it goes to a recovery copy, or the editor stays.
        outcome.recoveryCopy = recoveryFolder ? writeRecoveryCopy(*recoveryFolder) : std::nullopt;
        // Reached without a folder too: the editor then stays open with the plain failure
        // sentence.
        if (!outcome.recoveryCopy) {
            m_saveError.set(*failure);
            outcome.closed = false;
            return outcome;
        }
        m_saveError.set(*failure + " A copy of the changes was written to " + outcome.recoveryCopy->string() + ".");
    }
    return outcome;
}

std::optional<std::filesystem::path> EditorSaving::writeRecoveryCopy(const std::filesystem::path& folder) const {
    try {
        std::filesystem::create_directories(folder);
        // Eight characters of a random id keep repeated copies apart: a project with the stem Demo
        // gives Demo-, those characters and .json.
        const std::string name = projectName() + "-" + Uuid::random().text().substr(0, 8) + ".json";
        ProjectBundle::writeEdits(m_core.edits(), ConfinedPath(folder, name));
        return folder / name;
    } catch (const std::exception& error) {
        kLog.warning("no recovery copy of {}: {}", projectName(), error.what());
        return std::nullopt;
    }
}

std::string EditorSaving::projectName() const { return m_core.bundle().url().stem().string(); }

void EditorSaving::scheduleSave() {
    if (!m_canSave)
        return;
    m_saveCall.cancel();
    EditorPartRef<EditorSaving> self = m_core.weak(this);
    m_saveCall = m_core.services().main.postAfter(Seconds(kSaveDelay), [self] {
        if (auto saving = self.lock()) {
            // Emptied before the save, so the call that has just fired no longer stands as the
            // pending one.
            saving->m_saveCall = {};
            saving->performSave();
        }
    });
}

void EditorSaving::performSave() {
    if (m_core.isClosed())
        return;
    EditorPartRef<EditorSaving> self = m_core.weak(this);
    m_saver->save(m_core.edits(), [self](const EditsSaver::Result& result) {
        auto saving = self.lock();
        // A result can arrive after the close, where it must not replace the sentence the close
        // left.
        if (!saving || saving->m_core.isClosed())
            return;
        if (result.outcome == EditsSaver::Outcome::written)
            saving->m_saveError.set(std::nullopt);
        else if (result.outcome == EditsSaver::Outcome::failed)
            saving->m_saveError.set("Changes can't be saved to " + saving->projectName() + ". " + result.reason);
    });
}

}  // namespace mirovan
