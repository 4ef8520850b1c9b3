/*
 * Opens the agent access panel in a popover that is built anew for each opening and destroyed
 * after it closes. The pointer to it therefore doubles as the open state.
 */
#include "app/agent/AgentsToolbarButton.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/agent/AgentAccessView.h"
#include "ui/GlyphImages.h"
#include "ui/Popover.h"

namespace mirovan {

AgentsToolbarButton::AgentsToolbarButton(MCPController& mcp, QWidget* parent) : QToolButton(parent), m_mcp(mcp) {
    setText(QStringLiteral("MCP for AI agents"));
    setIcon(QIcon(starGlyph(palette().color(QPalette::ButtonText), devicePixelRatioF())));
    setToolTip(QStringLiteral("Let Claude and other AI agents drive Mirovan through MCP."));
    connect(this, &QToolButton::clicked, this, [this] { toggle(); });
}

// Defined here, where Popover is a complete type, as unique_ptr needs to delete it.
AgentsToolbarButton::~AgentsToolbarButton() = default;

void AgentsToolbarButton::toggle() {
    if (m_popover) {
        // Only hides: the pointer is cleared by the onClosed handler, so isPresented() stays true
        // until then.
        m_popover->hide();
        return;
    }
    m_popover = std::make_unique<Popover>(this);
    auto* layout = new QVBoxLayout(m_popover.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_popover.get());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new AgentAccessView(m_mcp);
    panel->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(panel);
    layout->addWidget(scroll);
    m_popover->setFixedSize(360, 560);
    // Dropped after the hide has finished, never inside its own event.
    m_popover->onClosed = [this] {
        // With the button as the timer's context, the reset is dropped if the button is destroyed
        // first.
        QTimer::singleShot(0, this, [this] { m_popover.reset(); });
    };
    m_popover->showBelow(this);
}

}  // namespace mirovan
