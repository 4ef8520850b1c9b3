/*
 * Lists the hot keys as fixed rows of text. Nothing here binds or handles a key, so a changed
 * binding has to be carried over to this table by hand.
 */
#include "stage/inspector/ShortcutsSection.h"


#include "stage/inspector/SectionHost.h"
#include "stage/inspector/ZoomHint.h"

namespace mirovan {

ShortcutsSection::ShortcutsSection(QWidget* parent) : InspectorPart(parent) {
    auto* section = hostSection(this, "Global Shortcuts");
    // Control and Alt as the hot-key table binds them on this desktop.
    const std::pair<const char*, const char*> rows[] = {
        {"Ctrl+Alt+Z", "Zoom, hold or press"},
        {"Ctrl+Alt+Shift+Z", "Zoom and hold still"},
        {"Ctrl+Alt+H", "Hide or show the phone"},
        {"Ctrl+Alt+S", "Save the view as a shot"},
        {"Ctrl+Alt+R", "Start or stop recording"},
        {"Ctrl+Alt+F", "Flag a moment while recording"},
    };
    // The array ends with the constructor, but its entries are string literals that live as long
    // as the program, so their pointers stay valid.
    for (const auto& [keys, action] : rows)
        section->addRow(new ZoomHint(keys, action, section));
    section->setFooter("Work even while another app is in front, like Zoom or Keynote.");
}

}  // namespace mirovan
