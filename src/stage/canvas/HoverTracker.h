#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace mirovan {

// Where the mouse hovers: in the tracker's own area (origin at its top-left corner) and
// in the window (from the top-left corner of its content), when it has one.
struct HoverSample {
    QPointF local;
    std::optional<QPointF> window;

    friend bool operator==(const HoverSample&, const HoverSample&) = default;
};

// Reports where the mouse is over an area of a host widget and can hide the cursor while
// it is there. It watches the host's mouse events without taking any, so clicks, drags and
// wheels still reach the host. X11 reports no crossing when the area moves under a still
// mouse: the host calls refresh() after it moved the area. Main thread only.
class HoverTracker : public QObject {
public:
    explicit HoverTracker(QWidget& host);
    ~HoverTracker() override;

    // The tracked area, in the host's coordinates; the whole host while empty.
    void setArea(QRectF area);
    void setHidesCursor(bool hides);
    bool hidesCursor() const { return m_hidesCursor; }
    bool isInside() const { return m_isInside; }
    bool isCursorHidden() const { return m_isCursorHidden; }

    // Called with a sample when the mouse is inside and moved, with none once it left.
    std::function<void(std::optional<HoverSample>)> onMove;

    // Looks where the mouse is now: reports it when it came in, left, or moved half a
    // point or more since the last report.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF area() const;
    HoverSample sampleAt(QPointF inHost) const;
    void enter(QPointF inHost);
    void leave();
    // Hides the cursor while inside when asked to, and shows it again exactly once.
    void updateCursorVisibility();

    QPointer<QWidget> m_host;
    QRectF m_area;
    bool m_hidesCursor = false;
    bool m_isInside = false;
    bool m_isCursorHidden = false;
    std::optional<QPointF> m_lastReported;
};

}  // namespace mirovan
