#pragma once

#include <functional>
#include <optional>

#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

namespace mirovan {

// The keep and remove buttons a suggested block shows at its trailing end: a white
// check mark on an accent disc, then a cross on a frosted disc, 18 points each, 4 points
// apart and 6 points in from the block's end. The lane draws them and passes on clicks.
class SuggestionActions {
public:
    enum class Button { accept, reject };

    SuggestionActions(std::function<void()> onAccept, std::function<void()> onReject);

    static QRectF buttonRect(const QRectF& block, Button button);
    static std::optional<Button> buttonAt(const QRectF& block, const QPointF& point);
    static QString help(Button button);
    static void paint(QPainter& painter, const QRectF& block, const QPalette& palette);

    // Calls the button's action.
    void press(Button button) const;

private:
    std::function<void()> m_onAccept;
    std::function<void()> m_onReject;
};

}  // namespace mirovan
