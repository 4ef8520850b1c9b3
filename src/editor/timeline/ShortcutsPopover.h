#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace mirovan {

// The editor's keys and pointer shortcuts in titled sections, shown from the timeline
// header. It only shows text.
class ShortcutsPopover : public QWidget {
public:
    struct Row {
        QString keys;
        QString description;
    };
    struct Section {
        QString title;
        std::vector<Row> rows;
    };

    // The editor's shortcuts, with the Linux keys (Ctrl, Alt).
    static std::vector<Section> editorShortcuts();

    explicit ShortcutsPopover(std::vector<Section> sections, QWidget* parent = nullptr);
};

}  // namespace mirovan
