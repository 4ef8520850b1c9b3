/*
 * Keeps a list of rows in step with the look's cues and offers the ways to add, edit, play and
 * delete them. Adding and deleting only change the look; the rows follow in refresh(), which
 * compares the cue ids with those last shown. m_rows and m_shownIDs therefore describe the same
 * list in the same order and have to change together. Row callbacks hold a cue's id instead of its
 * position, which can shift while the row exists.
 */
#include "stage/inspector/CuesSection.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "stage/inspector/CuePresentation.h"
#include "stage/inspector/CueRow.h"
#include "stage/inspector/SectionHost.h"
#include "stage/inspector/ZoomHint.h"
#include "ui/Popover.h"
#include "ui/SymbolIcons.h"
#include "ui/Utf8Text.h"

namespace mirovan {

CuesSection::CuesSection(AppearanceSettings& settings, std::function<void(int)> playCue,
                         CueEditor::InstalledApps installedApps, MainExecutor& main, QWidget* parent)
    : LookSectionPart(settings, parent),
      m_playCue(std::move(playCue)),
      m_installedApps(std::move(installedApps)),
      m_main(main) {
    auto* section = hostSection(this, "Cues");
    m_list = new QWidget(section);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    section->addRow(m_list);

    m_add = sectionButton(section, "plus", QStringLiteral("Add Cue"), true);
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(m_add);
    for (const CueAction& action : cueTemplates()) {
        QAction* item = menu->addAction(symbolIcon(cueSymbol(action)), fromUtf8(cueTitle(action)));
        // The action is captured by value, so each menu item keeps its own copy of the template.
        connect(item, &QAction::triggered, this, [this, action] { addCue(action); });
    }
    m_add->setMenu(menu);
    section->addRow(m_add);

    // Super joins Ctrl+Alt here: Ctrl+Alt with a digit already goes to the shots.
    section->footerArea()->setSpacing(4);
    section->footerArea()->addWidget(new ZoomHint("Ctrl+Alt+Super+1\u20139", "Play a cue on the phone", section));
    section->setFooter("Type a login, open an app or a screen, go offline or press Back right when you need it.");
    // Comes last because refresh() uses m_list and m_add.
    followLook();
}

// A fresh id for each addition keeps two cues made from the same template apart. The limit of
// kMaxAddable is not checked here; it only hides the button.
void CuesSection::addCue(const CueAction& action) {
    change([&action](Appearance& look) { look.cues.push_back(Cue{Uuid::random(), action, {}}); });
}

// An id that is no longer in the look erases nothing.
void CuesSection::deleteCue(const Uuid& cue) {
    change([&cue](Appearance& look) {
        std::erase_if(look.cues, [&cue](const Cue& each) { return each.id == cue; });
    });
}

CueRow* CuesSection::makeRow(std::size_t index, const Cue& cue) {
    const Uuid id = cue.id;
    CueRow::Actions actions{
        [this, id] { edit(id); },
        [this, id] {
            // The slot the cue holds now, not when the row was made.
            const auto& cues = look().cues;
            // Slots count from 1, so the cue at index 2 plays as slot 3. If the cue is gone,
            // nothing plays.
            for (std::size_t i = 0; i < cues.size(); ++i)
                if (cues[i].id == id && m_playCue)
                    m_playCue(static_cast<int>(i + 1));
        },
        [this, id] { deleteCue(id); },
    };
    return new CueRow(static_cast<int>(index + 1), cue, std::move(actions), m_list);
}

void CuesSection::edit(const Uuid& cue) {
    // One editor at a time: the popover of the previous cue is closed before the new one takes its
    // place.
    if (m_popover)
        m_popover->close();
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popover);
    auto* editor = new CueEditor(m_settings, cue, m_installedApps, m_main, popover);
    // Queued, so that the popover closes after the editor's call to onGone has returned. With the
    // popover as the receiver, the call is dropped if it is destroyed first.
    editor->onGone = [popover] { QMetaObject::invokeMethod(popover, &QWidget::close, Qt::QueuedConnection); };
    layout->addWidget(editor);
    m_popover = popover;
    m_editor = editor;
    QWidget* anchor = this;
    const auto& cues = look().cues;
    // Bounded by both sizes, as the look and the rows may differ in length until refresh() has
    // run. A cue without a row leaves the section itself as the anchor.
    for (std::size_t i = 0; i < cues.size() && i < m_rows.size(); ++i)
        if (cues[i].id == cue)
            anchor = m_rows[i];
    popover->showBelow(anchor);
}

void CuesSection::refresh() {
    const auto& cues = look().cues;
    std::vector<Uuid> ids;
    for (const Cue& cue : cues)
        ids.push_back(cue.id);
    // Order counts as well: going from A, B to B, A rebuilds the rows, because each takes its slot
    // number only when it is made.
    if (ids != m_shownIDs) {
        // Later: a row may be asking for its own deletion from its menu.
        for (QWidget* row : m_rows) {
            m_list->layout()->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        for (std::size_t i = 0; i < cues.size(); ++i) {
            m_rows.push_back(makeRow(i, cues[i]));
            m_list->layout()->addWidget(m_rows.back());
        }
        m_shownIDs = std::move(ids);
    } else {
        // Equal ids mean equal lengths, so m_rows[i] exists for each cue.
        for (std::size_t i = 0; i < cues.size(); ++i)
            m_rows[i]->setCue(cues[i]);
    }
    // The button is still there with eight cues and disappears with the ninth.
    m_add->setVisible(cues.size() < kMaxAddable);
}

}  // namespace mirovan
