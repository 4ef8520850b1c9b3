#pragma once

#include <QWidget>

namespace mirovan {

class MCPController;

// Stand-in for the settings window's content until presenting is built.
class SettingsView : public QWidget {
public:
    explicit SettingsView(MCPController& mcp, QWidget* parent = nullptr) : QWidget(parent), mcp(mcp) {}
    MCPController& mcp;
};

}  // namespace mirovan
