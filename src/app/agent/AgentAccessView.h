#pragma once

#include <QWidget>

#include "app/agent/AgentAccessTexts.h"
#include "app/agent/CopyFeedback.h"
#include "platform/core/Signal.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGraphicsOpacityEffect;
class QLabel;
class QToolButton;

namespace mirovan {

class MCPController;

// Where the user switches agent access on or off, sees whether the server is ready,
// finds example requests, browses what agents can do and copies the setup text that
// connects an agent. Shown in the stage toolbar's popover and in Settings; everything it
// shows comes from the controller and the tool and prompt tables.
class AgentAccessView : public QWidget {
public:
    explicit AgentAccessView(MCPController& mcp, QWidget* parent = nullptr);

    AgentClient client() const { return m_client; }
    void setClient(AgentClient client);
    bool isConnectionShown() const;
    bool isSetupCopied() const { return m_setupCopied.isCopied(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeExamples();
    QWidget* makeConnection();
    void refreshStatus();
    void refreshSetup();
    void copySetup();

    MCPController& m_mcp;
    AgentClient m_client = AgentClient::claudeCode;
    CopyFeedback m_setupCopied;
    QCheckBox* m_switch = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_connectionToggle = nullptr;
    QWidget* m_connection = nullptr;
    std::vector<QAbstractButton*> m_clientButtons;
    QFrame* m_setupBox = nullptr;
    QGraphicsOpacityEffect* m_setupOpacity = nullptr;
    QLabel* m_setupText = nullptr;
    QToolButton* m_copyButton = nullptr;
    QLabel* m_hint = nullptr;
    Connection m_enabledWatch;
    Connection m_failureWatch;
};

}  // namespace mirovan
