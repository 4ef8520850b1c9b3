#pragma once

#include <memory>

#include <QToolButton>

namespace mirovan {

class MCPController;
class Popover;

// The stage toolbar's button for agent access: toggles a popover holding the access
// panel.
class AgentsToolbarButton : public QToolButton {
public:
    explicit AgentsToolbarButton(MCPController& mcp, QWidget* parent = nullptr);
    ~AgentsToolbarButton() override;

    bool isPresented() const { return m_popover != nullptr; }
    Popover* popover() const { return m_popover.get(); }

private:
    void toggle();

    MCPController& m_mcp;
    std::unique_ptr<Popover> m_popover;
};

}  // namespace mirovan
