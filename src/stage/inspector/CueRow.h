#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

#include "model/phone/Cue.h"

class QLabel;
class QToolButton;

namespace mirovan {

// The summary of a cue over its kind's title, each on one line cut with an ellipsis to
// the row's width, so that a long typed text never widens the inspector.
class CueSummaryButton : public QAbstractButton {
public:
    explicit CueSummaryButton(QWidget* parent = nullptr);
    void setLines(const QString& summary, const QString& title);
    const QString& summary() const { return m_summary; }
    const QString& title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_summary;
    QString m_title;
};

// One cue of the cues section: its slot number, its kind's symbol, its summary (a click
// opens the editor) and its play button; "Edit…" and "Delete" in its context menu.
class CueRow : public QWidget {
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> play;
        std::function<void()> remove;
    };

    CueRow(int slot, const Cue& cue, Actions actions, QWidget* parent = nullptr);
    // The cue's payload changed in place (the row keeps its cue's id).
    void setCue(const Cue& cue);

    CueSummaryButton& summaryButton() const { return *m_summary; }
    QToolButton& playButton() const { return *m_play; }

private:
    Actions m_actions;
    QLabel* m_symbol;
    CueSummaryButton* m_summary;
    QToolButton* m_play;
};

}  // namespace mirovan
