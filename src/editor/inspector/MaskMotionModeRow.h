#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QLabel>
#include <QWidget>

#include "editor/model/MaskTracking.h"

namespace mirovan {

// The rounded symbol tile of a way of following.
class MaskMotionTile : public QLabel {
public:
    explicit MaskMotionTile(MaskMotionMode mode, QWidget* parent = nullptr);
};

// What each way of following is called and suits.
struct MaskMotionTexts {
    const char* title;
    const char* timeHint;  // empty: none
    const char* description;
    const char* example;
    const char* symbol;
    static MaskMotionTexts of(MaskMotionMode mode);
};

// One choice of the motion section's list: a radio mark, the tile, the title with its
// time hint, a description, an example and an optional note. A click anywhere on the
// row chooses it.
class MaskMotionModeRow : public QWidget {
public:
    MaskMotionModeRow(MaskMotionMode mode, bool isSelected, const std::optional<std::string>& note,
                      std::function<void()> select, QWidget* parent = nullptr);
    MaskMotionMode mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MaskMotionMode m_mode;
    bool m_selected;
    std::function<void()> m_select;
};

}  // namespace mirovan
