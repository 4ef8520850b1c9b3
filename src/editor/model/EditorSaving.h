#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/model/EditorCore.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditsSaver;

// Saving the edit document: 0.4 s after the last change, off the main thread, and once
// more when the editor closes, with a recovery copy when that last save fails.
class EditorSaving {
public:
    static constexpr double kSaveDelay = 0.4;

    explicit EditorSaving(EditorCore& core);
    ~EditorSaving();
    EditorSaving(const EditorSaving&) = delete;
    EditorSaving& operator=(const EditorSaving&) = delete;

    // The document the editor opened with: whether it may be written over, and why not.
    void opened(bool canSave, const std::optional<std::string>& problem);
    // A new document took effect: it is saved after the wait.
    void documentChanged();

    // Restarts the 0.4 s wait for the next save.
    void scheduleSave();
    bool hasPendingSave() const { return m_saveCall.isScheduled(); }

    // The sentence of the last failed save; none after a successful one.
    const Observed<std::optional<std::string>>& saveError() const { return m_saveError; }
    // The window's alert was dismissed; a later failure sets the sentence again.
    void dismissSaveError() { m_saveError.set(std::nullopt); }

    struct CloseOutcome {
        bool closed = true;
        // When the last save failed: where a copy of the document was written instead.
        std::optional<std::filesystem::path> recoveryCopy;
    };
    // The save of a close: at once, after the write in flight. When it fails, a copy of
    // the document goes to `recoveryFolder` (when given) and is named in `saveError`;
    // when that fails too, the outcome is not closed and `saveError` says why.
    CloseOutcome saveForClosing(const std::optional<std::filesystem::path>& recoveryFolder);

private:
    void performSave();
    std::string projectName() const;
    std::optional<std::filesystem::path> writeRecoveryCopy(const std::filesystem::path& folder) const;

    EditorCore& m_core;
    Observed<std::optional<std::string>> m_saveError;
    bool m_canSave = true;
    bool m_changedSinceOpen = false;
    DelayedCall m_saveCall;
    std::unique_ptr<EditsSaver> m_saver;
};

}  // namespace mirovan
