#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QWidget;

namespace mirovan {

// The stage window's menu bar and toolbar in full screen: put away, so that the stage
// fills the display, and brought back while the pointer rests at the display's top edge
// or on the bars themselves. Out of full screen they are always shown. Put away means
// folded to no height rather than hidden: a hidden menu bar would take the keys of its
// menus with it.
class FullScreenChrome : public QObject {
public:
    // How near the top edge the pointer calls the bars back, in points.
    static constexpr int kRevealEdge = 2;

    FullScreenChrome(QWidget& window, std::vector<QWidget*> bars);

    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_fullScreen; }
    bool areBarsShown() const { return m_barsShown; }
    // Shows or hides the bars for where the pointer is now; the watch calls it.
    void followPointer();

private:
    void showBars(bool shown);

    QPointer<QWidget> m_window;
    struct Bar {
        QPointer<QWidget> widget;
        int maximumHeight;
    };
    std::vector<Bar> m_bars;
    QTimer m_pointerWatch;
    bool m_fullScreen = false;
    bool m_barsShown = true;
};

}  // namespace mirovan
