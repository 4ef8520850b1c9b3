#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "welcome/HelloBackdropPicture.h"
#include "welcome/art/WelcomePage.h"
#include "welcome/art/MovingParts.h"
#include "welcome/art/WelcomeKeysArt.h"
#include "welcome/art/WelcomeMotion.h"

class QTimer;

namespace mirovan {

class WelcomeKeyboardPlayground;
class WelcomeStartArt;
struct WelcomeTheme;

// The page card's illustration, 746 × 310 points: a frame every 16 ms while the window is
// shown (and never while it is not) repaints the parts of the current page's art that
// moved; a page change swaps the art with a short scale-and-fade, repainted whole. On
// the last page it holds the two choice cards.
class WelcomeArtView : public QWidget {
public:
    static constexpr QSize kSize{746, 310};
    static constexpr int kFrameMs = 16;

    WelcomeArtView(std::function<const WelcomeTheme&()> theme, WelcomeKeyboardPlayground& playground,
                   std::function<void()> importRecording, std::function<void()> connectPhone, QWidget* parent);

    void setPage(WelcomePage page);
    WelcomeStartArt* startArt() const { return m_startArt; }
    bool isTicking() const;
    // Where the art's time comes from: `welcomeClockSeconds` unless replaced.
    void setClock(std::function<double()> clock);
    // Takes the clock's time for the next frame and asks for the repaint of what moved;
    // the ticker calls it every 16 ms while the view is shown.
    void tick();

    // Draws the art of `page` at `t`; the connect page's cards are widgets and draw
    // themselves.
    static void paintPage(QPainter& painter, WelcomePage page, const WelcomeTheme& theme, double t,
                          WelcomeKeysArt& keysArt);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Starts over from the clock's time, with the whole art repainted.
    void restartFrames();
    // Whether the art lays the hello page's backdrop under each repaint, whole and opaque,
    // so that Qt paints nothing of the window beneath it: once that page has come in, with
    // the art on whole device pixels of its window.
    bool laysHelloBackdrop() const;
    void updateOpaqueness();
    // What moves in the art of `page` at `t`; the connect page's cards track their own.
    static MovingParts pageParts(WelcomePage page, double t, WelcomeKeysArt& keysArt);

    std::function<const WelcomeTheme&()> m_theme;
    std::function<double()> m_clock = welcomeClockSeconds;
    // The time every paint until the next tick draws, so that what is repainted is what
    // the tick found had moved.
    double m_frameTime = welcomeClockSeconds();
    // The moving parts as the last frame drew them.
    MovingParts m_shown;
    WelcomeKeysArt m_keysArt;
    HelloBackdropPicture m_helloBackdrop;
    WelcomeStartArt* m_startArt;
    QTimer* m_ticker;
    WelcomePage m_page = WelcomePage::hello;
    std::optional<WelcomePage> m_leaving;
    // 0 when a page change begins, 1 once the new page has fully come in.
    SpringValue m_change{1, 0.45, 1.0};
};

}  // namespace mirovan
