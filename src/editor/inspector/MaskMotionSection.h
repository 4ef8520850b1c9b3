#pragma once

#include <string>

#include "ui/InspectorForm.h"
#include "editor/model/MaskTracking.h"
#include "platform/core/Uuid.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace mirovan {

class EditorModel;
struct MaskRegion;

// "Motion": how the selected mask moves over the recording. It offers the ways of
// following and starts one, shows a running or waiting follow, sums up a finished one
// with what can be corrected, and carries the smart-mask model hints. The chosen way
// starts afresh for every mask. A way the editor's analysis cannot follow says so
// rather than pretend a follow ran or failed.
class MaskMotionSection : public InspectorPart {
public:
    MaskMotionSection(EditorModel& editor, const Uuid& mask, QWidget* parent = nullptr);
    void refresh() override;

    MaskMotionMode choice() const { return m_choice; }
    void choose(MaskMotionMode mode);

private:
    void rebuild(const MaskRegion& mask);
    // Refreshes once the current event has returned.
    void refreshSoon();
    void startFollowing();
    bool modelsInstalled() const;
    void showUnavailable();
    std::string signature(const MaskRegion& mask) const;
    void showProgress();

    EditorModel& m_editor;
    Uuid m_mask;
    MaskMotionMode m_choice = MaskMotionMode::stay;
    bool m_unavailable = false;
    bool m_refreshPending = false;
    std::string m_signature;
    InspectorSection* m_section;
    QWidget* m_status = nullptr;
    QWidget* m_footer = nullptr;
    std::vector<InspectorPart*> m_parts;
    // The running follow's bar and time left, updated in place so that its Cancel button
    // stays the same widget while the follow reports.
    QProgressBar* m_progress = nullptr;
    QLabel* m_estimate = nullptr;
};

}  // namespace mirovan
