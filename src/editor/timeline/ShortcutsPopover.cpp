/*
 * Supplies the table of editor shortcuts and lays out any such table as a popup with two columns,
 * keys on the left and descriptions on the right. The constructor knows nothing of the editor's
 * own table, so a caller can pass other sections.
 */
#include "editor/timeline/ShortcutsPopover.h"

#include <QGridLayout>
#include <QLabel>

namespace mirovan {

// The table is display text and binds no keys, so a shortcut changed elsewhere has to be changed
// here by hand. Sections and rows appear in the order written.
std::vector<ShortcutsPopover::Section> ShortcutsPopover::editorShortcuts() {
    // The escapes are the symbols shown for keys: 21E7 is the Shift arrow, 232B the delete key,
    // 2190 to 2193 the arrow keys and 2212 a true minus sign.
    return {
        {QStringLiteral("Playback"),
         {{QStringLiteral("Space"), QStringLiteral("Play or pause")},
          {QStringLiteral("/"), QStringLiteral("Play the selection")},
          {QStringLiteral("\u2190 \u2192"), QStringLiteral("Previous or next frame")},
          {QStringLiteral("\u21E7 \u2190 \u2192"), QStringLiteral("Back or forward one second")},
          {QStringLiteral("\u2191 \u2193"), QStringLiteral("Previous or next edit")},
          {QStringLiteral("Alt \u2190 \u2192"), QStringLiteral("Previous or next tap")},
          {QStringLiteral("Home  End"), QStringLiteral("Start or end")}}},
        {QStringLiteral("Editing"),
         {{QStringLiteral("C"), QStringLiteral("Split at the playhead")},
          {QStringLiteral("Q  W"), QStringLiteral("Trim start or end to the playhead")},
          {QStringLiteral("Z"), QStringLiteral("Add a zoom")},
          {QStringLiteral("M"), QStringLiteral("Add a mask")},
          {QStringLiteral(",  ."), QStringLiteral("Nudge the selection one frame")},
          {QStringLiteral("\u21E7 ,  ."), QStringLiteral("Nudge ten frames")},
          {QStringLiteral("Ctrl C  Ctrl X  Ctrl V"), QStringLiteral("Copy, cut, paste at the playhead")},
          {QStringLiteral("Ctrl D"), QStringLiteral("Duplicate")},
          // Select all takes every zoom, mask, caption and camera cue.
          {QStringLiteral("Ctrl A"), QStringLiteral("Select all zooms, masks, captions and camera cues")},
          {QStringLiteral("\u21E7 Click"), QStringLiteral("Add to the selection")},
          {QStringLiteral("Double-click a caption"), QStringLiteral("Edit its text in the preview")},
          {QStringLiteral("Ctrl Drag"), QStringLiteral("Move without snapping")},
          {QStringLiteral("\u232B"), QStringLiteral("Delete the selection")},
          {QStringLiteral("Esc"), QStringLiteral("Deselect")},
          {QStringLiteral("Ctrl Z  \u21E7Ctrl Z"), QStringLiteral("Undo and redo")}}},
        {QStringLiteral("Timeline"),
         {{QStringLiteral("=  \u2212"), QStringLiteral("Zoom in or out")},
          {QStringLiteral("F"), QStringLiteral("Zoom to the selection")},
          {QStringLiteral("\u21E7 Z"), QStringLiteral("Fit the whole clip")},
          {QStringLiteral("Ctrl E"), QStringLiteral("Export")}}},
    };
}

// The popup flag makes this a window of its own even with a parent, and Qt closes it when the user
// clicks outside it.
ShortcutsPopover::ShortcutsPopover(std::vector<Section> sections, QWidget* parent) : QWidget(parent, Qt::Popup) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    // The next free grid row, shared by titles, gaps and shortcuts. For the editor's table the
    // first title takes row 0 and its seven shortcuts rows 1 to 7, then the gap takes row 8 and
    // the second title row 9.
    int line = 0;
    for (const Section& section : sections) {
        auto* title = new QLabel(section.title, this);
        // Plain text keeps QLabel from guessing the format and reading a string as rich text.
        title->setTextFormat(Qt::PlainText);
        title->setForegroundRole(QPalette::PlaceholderText);
        QFont bold = title->font();
        bold.setWeight(QFont::DemiBold);
        title->setFont(bold);
        // Only sections after the first get a gap above them, so the top margin stays as set.
        if (line > 0)
            grid->addItem(new QSpacerItem(0, 8), line++, 0, 1, 2);
        grid->addWidget(title, line++, 0, 1, 2);
        for (const Row& row : section.rows) {
            auto* keys = new QLabel(row.keys, this);
            keys->setTextFormat(Qt::PlainText);
            keys->setForegroundRole(QPalette::PlaceholderText);
            auto* description = new QLabel(row.description, this);
            description->setTextFormat(Qt::PlainText);
            grid->addWidget(keys, line, 0, Qt::AlignLeft);
            // The row number advances only here, after both labels are placed, so that the keys
            // and their description share a row.
            grid->addWidget(description, line++, 1, Qt::AlignLeft);
        }
    }
}

}  // namespace mirovan
