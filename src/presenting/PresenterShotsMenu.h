#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <optional>
#include <vector>

#include "model/look/Shot.h"

class QAction;
class QMenu;

namespace mirovan {

class StageModel;

// The presenter pill's menu of saved shots: one entry for each filled slot, numbered by
// its slot, the shot last applied checked. Its label is the stack symbol in a round
// 34-point frame; with no saved shot it is disabled.
class PresenterShotsMenu : public QAbstractButton {
public:
    static constexpr int labelSide = 34;
    static constexpr int symbolSide = 14;

    explicit PresenterShotsMenu(StageModel& presentation, QWidget* parent = nullptr);

    // The look's shot slots, in slot order; an empty slot gets no entry but keeps its number.
    void setShots(const std::vector<std::optional<Shot>>& shots);
    // The entries as the menu opens now.
    QMenu& menu();
    QString help() const;

    QSize sizeHint() const override { return {labelSide, labelSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The entry of shot `number` (1-based).
    QAction* item(int number);
    QPixmap menuLabel() const;
    void refreshEntries();
    void popUp();

    StageModel& m_presentation;
    std::vector<std::optional<Shot>> m_shots;
    QMenu* m_menu;
};

}  // namespace mirovan
