/*
 * Turns the look's shot slots into a list of rows and routes what is done to them. Deleting and
 * clearing edit the look directly through change(), saving, moving and the standard set go to the
 * callbacks in Services::Commands, and applying or updating a shot leaves as a StageCommand.
 * refresh() brings the list back in line with the look and the active shot. Slots are numbered
 * from 1 in rows and commands but stored from index 0, so conversions happen at the edges.
 */
#include "stage/inspector/ShotsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>

#include "stage/inspector/SectionHost.h"
#include "stage/inspector/ShotRow.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

// from_chars takes a minus sign but not a plus, so a leading plus is stripped first. "+3" gives 3,
// "3a" fails because parsing stops before the end of the text, and "-2" parses but falls to the
// range check.
std::optional<int> droppedShotSlot(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < 1 || value > Appearance::kShotSlots)
        return std::nullopt;
    return value;
}

ShotsSection::ShotsSection(Services services, QWidget* parent)
    : LookSectionPart(services.appearance, parent), m_services(std::move(services)) {
    auto* section = hostSection(this, "Shots");

    m_menu = sectionButton(
        section, "ellipsis.circle",
        QStringLiteral("Standard shots: wide, plus close-ups on the top, center and bottom of the phone"), false);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menu);
    QAction* standard = menu->addAction(symbolIcon("rectangle.3.group"), QStringLiteral("Use Standard Shots"));
    connect(standard, &QAction::triggered, this, [this] {
        if (m_services.commands.useStandardShots)
            m_services.commands.useStandardShots();
    });
    m_clearAll = menu->addAction(symbolIcon("trash"), QStringLiteral("Clear All"));
    connect(m_clearAll, &QAction::triggered, this, [this] { clearAll(); });
    m_menu->setMenu(menu);
    // A menu button without the arrow Qt draws beside a menu.
    m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    section->addHeaderAccessory(m_menu);

    m_list = new QWidget(section);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    section->addRow(m_list);

    m_save = sectionButton(section, "plus", QStringLiteral("Save Current View"), true);
    connect(m_save, &QToolButton::clicked, this, [this] {
        if (m_services.commands.saveShot)
            m_services.commands.saveShot();
    });
    section->addRow(m_save);
    section->setFooter("Point at a spot, press Z to zoom, then S to save the view as a shot. Drag shots to reorder "
                       "them. While recording, press Ctrl+Alt and the shot number to glide between them, even from "
                       "Zoom or Keynote.");
    // The active shot can change while the look stays the same, so it needs its own observer.
    m_active = m_services.activeShot.observe([this](const auto&) { refresh(); });
    followLook();
}

void ShotsSection::deleteShot(int slot) {
    // Slot 1 is index 0. Resetting the entry instead of erasing it leaves a gap, so later shots
    // keep their numbers.
    change([slot](Appearance& a) { a.shots.at(static_cast<std::size_t>(slot - 1)).reset(); });
}

void ShotsSection::clearAll() {
    change([](Appearance& a) { a.shots.assign(Appearance::kShotSlots, std::nullopt); });
}

QWidget* ShotsSection::makeRow(int slot, const Shot& shot) {
    ShotRow::Actions actions{
        [this, slot] {
            if (m_services.perform)
                m_services.perform(StageCommand::shot(slot));
        },
        [this, slot] {
            if (m_services.perform)
                m_services.perform(StageCommand::updateShot(slot));
        },
        [this, slot] { deleteShot(slot); },
        [this, slot](int source) {
            if (m_services.commands.moveShot)
                m_services.commands.moveShot(source, slot);
        },
    };
    // The fallback of 6 to 13, about 0.46, keeps the diagrams upright when no aspect callback was
    // given.
    const double aspect = m_services.phoneAspect ? m_services.phoneAspect() : 6.0 / 13.0;
    return new ShotRow(slot, shot, m_services.activeShot.get() == slot, aspect, std::move(actions), m_list);
}

void ShotsSection::refresh() {
    const auto& shots = look().shots;
    // Rebuilding only on a real difference leaves the rows alone when refresh() runs for some
    // other edit of the look.
    if (shots != m_shown || m_services.activeShot.get() != m_shownActive) {
        // Later: a row may be asking for this from its own menu.
        for (const auto& [slot, row] : m_rows) {
            // The old row is still alive until the event loop deletes it, so it leaves the layout
            // and is hidden now, or it could show beside its replacement.
            m_list->layout()->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        // Empty slots get no row but still count: with slots 1 and 4 filled, the rows carry 1 and
        // 4.
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (shots[i]) {
                QWidget* row = makeRow(static_cast<int>(i + 1), *shots[i]);
                m_list->layout()->addWidget(row);
                m_rows.emplace_back(static_cast<int>(i + 1), row);
            }
        m_shown = shots;
        m_shownActive = m_services.activeShot.get();
    }
    // With no empty slot left there is nowhere to store a new shot, so the button disappears.
    m_save->setVisible(look().firstEmptyShotSlot().has_value());
    m_clearAll->setEnabled(!m_rows.empty());
}

}  // namespace mirovan
