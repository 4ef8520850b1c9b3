/*
 * Fills a widget with two stacked sections of labels, prompts first and then tools. The
 * constructor copies both tables into name and description pairs, so that one helper can lay out
 * either kind. The tables are read once, at construction, so an existing list does not follow a
 * later change.
 */
#include "app/agent/AgentCapabilityList.h"

#include <QLabel>
#include <QVBoxLayout>

#include "agent/server/AgentTexts.h"

namespace mirovan {
namespace {

// Plain text keeps markup characters in a description visible as typed. The size is relative to
// the label's own font: 10 points become 8.5.
QLabel* captionLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

// The labels belong to `parent`, while the nested layouts only arrange them and pass to `list`
// when added. With no items the heading still stands alone.
void addSection(QVBoxLayout* list, const char* title, const std::vector<std::pair<std::string, std::string>>& items,
                QWidget* parent) {
    auto* section = new QVBoxLayout;
    section->setSpacing(6);
    QLabel* heading = captionLabel(title, parent);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    heading->setForegroundRole(QPalette::PlaceholderText);
    section->addWidget(heading);
    for (const auto& [name, description] : items) {
        auto* entry = new QVBoxLayout;
        entry->setSpacing(1);
        QLabel* nameLabel = captionLabel(name, parent);
        // The system's fixed font brings its own size, so the caption's size is put on it to match
        // the description below.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(nameLabel->font().pointSizeF());
        mono.setWeight(QFont::Medium);
        nameLabel->setFont(mono);
        QLabel* descriptionLabel = captionLabel(description, parent);
        descriptionLabel->setForegroundRole(QPalette::PlaceholderText);
        entry->addWidget(nameLabel);
        entry->addWidget(descriptionLabel);
        section->addLayout(entry);
    }
    list->addLayout(section);
}

}  // namespace

AgentCapabilityList::AgentCapabilityList(QWidget* parent) : QWidget(parent) {
    auto* list = new QVBoxLayout(this);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    std::vector<std::pair<std::string, std::string>> prompts, tools;
    for (const MCPPrompt& prompt : allAgentPrompts())
        prompts.emplace_back(prompt.name, prompt.description);
    for (const MCPTool& tool : allAgentTools())
        tools.emplace_back(tool.name, tool.description);
    addSection(list, "Prompts", prompts, this);
    addSection(list, "Tools", tools, this);
}

}  // namespace mirovan
