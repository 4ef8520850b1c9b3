/*
 * Draws a round button and opens a menu built from the stored shot slots, both when the slots
 * change and just before the menu opens. Each rebuild also sets the button's enabled state, which
 * decides the tooltip and the ink. Choosing an entry sends a command to the stage model, and the
 * check marks are read from that model's active shot.
 */
#include "presenting/PresenterShotsMenu.h"

#include <QMenu>
#include <QPainter>

#include "stage/model/StageModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

PresenterShotsMenu::PresenterShotsMenu(StageModel& presentation, QWidget* parent)
    : QAbstractButton(parent), m_presentation(presentation), m_menu(new QMenu(this)) {
    setAccessibleName(QStringLiteral("Shots"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { popUp(); });
    setShots({});
}

void PresenterShotsMenu::setShots(const std::vector<std::optional<Shot>>& shots) {
    m_shots = shots;
    // Comes before the tooltip, since help() reads the enabled state set here.
    refreshEntries();
    setToolTip(help());
}

QString PresenterShotsMenu::help() const {
    return isEnabled() ? QStringLiteral("Recall a shot")
                       : QStringLiteral("Save shots in the inspector to recall them here");
}

QAction* PresenterShotsMenu::item(int number) {
    QAction* entry = m_menu->addAction(QStringLiteral("Shot %1").arg(number));
    // The menu's own check mark stands for the checkmark symbol of the shot last applied.
    entry->setCheckable(true);
    entry->setChecked(m_presentation.activeShot.get() == number);
    connect(entry, &QAction::triggered, this, [this, number] { m_presentation.perform(StageCommand::shot(number)); });
    return entry;
}

void PresenterShotsMenu::refreshEntries() {
    // Clearing deletes the actions the menu owns, so pointers to earlier entries do not survive a
    // refresh.
    m_menu->clear();
    // With slots 1 and 3 filled and 2 empty, the entries are "Shot 1" and "Shot 3".
    for (std::size_t i = 0; i < m_shots.size(); ++i)
        if (m_shots[i])
            item(static_cast<int>(i) + 1);
    setEnabled(!m_menu->isEmpty());
}

QMenu& PresenterShotsMenu::menu() {
    // The active shot may have changed by a hot key since the slots did.
    refreshEntries();
    return *m_menu;
}

void PresenterShotsMenu::popUp() {
    if (menu().isEmpty())
        return;
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

QPixmap PresenterShotsMenu::menuLabel() const {
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    return symbolPixmap("rectangle.stack", symbolSide, ink, devicePixelRatioF());
}

void PresenterShotsMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QPointF((width() - symbolSide) / 2.0, (height() - symbolSide) / 2.0), menuLabel());
}

bool PresenterShotsMenu::hitButton(const QPoint& pos) const {
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    const double radius = labelSide / 2.0;
    // Squares are compared, so no root is needed: 12 across and 12 down gives 288, inside 17
    // squared (289), while 13 and 12 gives 313, outside.
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

}  // namespace mirovan
