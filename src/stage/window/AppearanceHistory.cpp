#include "stage/window/AppearanceHistory.h"

#include <QUndoStack>

#include "model/look/AppearanceSettings.h"

namespace mirovan {
namespace {

// One undo step: undoing puts back the look from before the step and keeps the look it
// replaced for the redo.
class LookStep : public QUndoCommand {
public:
    LookStep(AppearanceHistory& history, AppearanceSettings& settings, Appearance before)
        : QUndoCommand(QString::fromLatin1(AppearanceHistory::actionName)),
          m_history(history),
          m_settings(settings),
          m_before(std::move(before)) {}

    void undo() override {
        m_after = m_settings.value();
        m_history.restore(m_before);
    }
    void redo() override {
        // The stack calls redo when the step is pushed; the change has happened already.
        if (m_after)
            m_history.restore(*m_after);
    }

private:
    AppearanceHistory& m_history;
    AppearanceSettings& m_settings;
    Appearance m_before;
    std::optional<Appearance> m_after;
};

}  // namespace

AppearanceHistory::AppearanceHistory(AppearanceSettings& settings, const Clock& clock)
    : m_settings(settings), m_clock(clock) {}

double AppearanceHistory::now() const {
    return std::chrono::duration<double>(m_clock.now().time_since_epoch()).count();
}

void AppearanceHistory::record(const Appearance& old, const Appearance& changed, QUndoStack* undo) {
    // The settings notify on every in-place update, changed or not.
    if (old == changed)
        return;
    if (m_restoring && *m_restoring == changed) {
        m_restoring.reset();
        return;
    }
    if (!undo)
        return;
    const double time = now();
    if (!m_lastChange || time - *m_lastChange > groupingWindow)
        undo->push(new LookStep(*this, m_settings, old));
    m_lastChange = time;
}

void AppearanceHistory::restore(const Appearance& look) {
    m_lastChange.reset();
    // An equal look notifies nothing, so nothing would ever clear the mark: a later real
    // change to that look would then be taken for this restore and lost.
    if (look == m_settings.value())
        return;
    m_restoring = look;
    m_settings.setValue(look);
}

}  // namespace mirovan
