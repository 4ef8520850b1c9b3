#pragma once

#include <QWidget>

namespace mirovan {

// The prompts and tools agents can use, each with its description; selectable text.
class AgentCapabilityList : public QWidget {
public:
    explicit AgentCapabilityList(QWidget* parent = nullptr);
};

}  // namespace mirovan
