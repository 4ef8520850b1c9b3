#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "model/phone/Cue.h"
#include "stage/inspector/CueEditor.h"
#include "stage/inspector/CueRow.h"
#include "stage/inspector/LookSectionPart.h"

class QToolButton;

namespace mirovan {

class Popover;

// "Cues": the look's scripted phone actions, one row each, numbered by position; a row's
// play button (or the hot key of its number) plays it, and its summary opens the editor.
// Rows are kept per cue id and set in place; only a change of the list rebuilds them.
class CuesSection : public LookSectionPart {
public:
    static constexpr std::size_t kMaxAddable = 9;

    CuesSection(AppearanceSettings& settings, std::function<void(int slot)> playCue,
                CueEditor::InstalledApps installedApps, MainExecutor& main, QWidget* parent = nullptr);
    void refresh() override;

    void addCue(const CueAction& action);
    void deleteCue(const Uuid& cue);
    // The editor of a cue in a popover below its row.
    void edit(const Uuid& cue);

    QToolButton* addButton() const { return m_add; }
    // The rows in list order.
    const std::vector<CueRow*>& rows() const { return m_rows; }
    CueEditor* openEditor() const { return m_editor; }

private:
    CueRow* makeRow(std::size_t index, const Cue& cue);

    std::function<void(int)> m_playCue;
    CueEditor::InstalledApps m_installedApps;
    MainExecutor& m_main;
    QWidget* m_list;
    QToolButton* m_add;
    std::vector<CueRow*> m_rows;
    std::vector<Uuid> m_shownIDs;
    // Guarded pointers: the popover deletes itself on close or goes with this section.
    // A destroyed() handler would instead run while this section is half destroyed.
    QPointer<Popover> m_popover;
    QPointer<CueEditor> m_editor;
};

}  // namespace mirovan
