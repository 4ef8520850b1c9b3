#pragma once

#include <functional>
#include <optional>

#include <QColor>

#include <QPushButton>
#include <QTimer>

#include "editor/model/TakeState.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;

// The toolbar button of camera takes. A click always calls `EditorTakes::startTake`,
// which starts a take at the playhead when idle, cancels the countdown, or stops and
// keeps the take being recorded; the title, symbol and help follow the take's state,
// and while recording the title counts the time recorded, refreshed every second.
class TakeRecordButton : public QPushButton {
public:
    // `onLabelChanged` runs after the title or symbol changed: the toolbar lays the
    // button out with or without its title.
    TakeRecordButton(EditorModel& editor, std::function<void()> onLabelChanged, QWidget* parent = nullptr);

    // The title in `take` at `now` (wall-clock seconds since the epoch).
    static QString title(const TakeState& take, double now);
    const QString& titleText() const { return m_title; }
    const QString& symbol() const { return m_symbol; }
    // The stop symbol is red while recording; the others take the text's colour.
    std::optional<QColor> symbolColour() const;

private:
    void refresh();

    EditorModel& m_editor;
    std::function<void()> m_onLabelChanged;
    QString m_title;
    QString m_symbol;
    // Refreshes the recording take's time at each whole second since it started.
    QTimer m_clock;
    Connection m_state;
};

}  // namespace mirovan
