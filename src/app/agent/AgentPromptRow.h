#pragma once

#include <QAbstractButton>

#include "app/agent/AgentAccessTexts.h"
#include "app/agent/CopyFeedback.h"

class QLabel;

namespace mirovan {

// One example request: its text in quotes and what it makes the agent do. Pressing the
// row copies the bare request; the copy icon shows while the pointer is over the row and
// for 1.5 s after a copy.
class AgentPromptRow : public QAbstractButton {
public:
    AgentPromptRow(AgentPrompt prompt, std::function<void(const QString&)> copy, QWidget* parent = nullptr);

    bool isCopied() const { return m_feedback.isCopied(); }
    bool showsCopyIcon() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();

    AgentPrompt m_prompt;
    std::function<void(const QString&)> m_copy;
    CopyFeedback m_feedback;
    QLabel* m_text;
    QLabel* m_effect;
    QLabel* m_icon;
    bool m_isHovered = false;
};

}  // namespace mirovan
