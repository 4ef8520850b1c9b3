#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/look/Shot.h"
#include "model/phone/StageCommand.h"
#include "stage/inspector/LookSectionPart.h"

class QToolButton;

namespace mirovan {

// The slot number a dragged shot row carries: a decimal integer with an optional sign,
// and only 1…9 (anything else, overflowing numbers included, is refused).
std::optional<int> droppedShotSlot(std::string_view text);

// "Shots": one row per filled slot of the look's nine, with a diagram of the view; a row
// moves the camera to its shot, its menu updates or deletes it, and rows are reordered
// by dragging. The camera's own commands go to the presentation controller.
class ShotsSection : public LookSectionPart {
public:
    // The presentation controller's edits of the shots, which also decide the active shot.
    struct Commands {
        // Stores the current view in the first empty slot, unless a slot holds it already.
        std::function<void()> saveShot;
        std::function<void()> useStandardShots;
        std::function<void(int from, int to)> moveShot;
    };
    struct Services {
        AppearanceSettings& appearance;
        std::function<void(const StageCommand&)> perform;
        Commands commands;
        // The phone picture's width over its height, for the diagrams.
        std::function<double()> phoneAspect;
        // The number of the shot last applied or saved, which its row shows as active.
        Observed<std::optional<int>>& activeShot;
    };

    explicit ShotsSection(Services services, QWidget* parent = nullptr);
    void refresh() override;

    void deleteShot(int slot);
    void clearAll();

    QToolButton* saveButton() const { return m_save; }
    QToolButton* menuButton() const { return m_menu; }
    // The row of each filled slot, in slot order.
    const std::vector<std::pair<int, QWidget*>>& rows() const { return m_rows; }

private:
    QWidget* makeRow(int slot, const Shot& shot);

    Services m_services;
    QWidget* m_list;
    QToolButton* m_menu;
    QAction* m_clearAll;
    QToolButton* m_save;
    std::vector<std::pair<int, QWidget*>> m_rows;
    std::vector<std::optional<Shot>> m_shown;
    std::optional<int> m_shownActive;
    Connection m_active;
};

}  // namespace mirovan
