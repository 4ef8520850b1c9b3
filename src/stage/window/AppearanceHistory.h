#pragma once

#include <optional>

#include "model/look/Appearance.h"
#include "platform/core/MainExecutor.h"

class QUndoStack;

namespace mirovan {

class AppearanceSettings;

// Undo and redo of the stage look for one stage window. Changes less than 0.6 s apart
// (a slider or the phone being dragged) form one step, which returns to the look from
// before the first of them; every step is named "Stage Change". The change that an undo
// or redo itself causes is recognised and not recorded again. Main thread only.
class AppearanceHistory {
public:
    AppearanceHistory(AppearanceSettings& settings, const Clock& clock);

    // Hands the history one change of the look. A "change" to an equal look is ignored;
    // without an undo stack nothing is recorded.
    void record(const Appearance& old, const Appearance& changed, QUndoStack* undo);
    // Puts `look` back (the undo or redo of a step).
    void restore(const Appearance& look);

    const std::optional<Appearance>& restoring() const { return m_restoring; }
    // Seconds on the clock of the last recorded change; none at first and after an undo
    // or redo, so that the next change always opens a step.
    const std::optional<double>& lastChange() const { return m_lastChange; }

    static constexpr double groupingWindow = 0.6;
    static constexpr const char* actionName = "Stage Change";

private:
    double now() const;

    AppearanceSettings& m_settings;
    const Clock& m_clock;
    std::optional<double> m_lastChange;
    std::optional<Appearance> m_restoring;
};

}  // namespace mirovan
