#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomePage.h"

class QCheckBox;
class QTimer;
class QLabel;
class QPainter;
class QPushButton;

namespace mirovan {

class AnalyticsService;
class Clock;
class SceneOpener;
class SettingsStore;
class VideoImportFlow;
class WelcomeArtView;
struct WelcomeTheme;

// The first-run guide: five pages one at a time, forward only (Return continues, Escape
// skips to the last page and there ends the guide), a demo of the Z and H shortcuts on
// the keys page, and on the last page the usage-statistics switch and the two ways to
// start. Ending the guide stores "welcome.seen" and closes the window; closing the
// window any other way stores nothing. The guide opens no network connection.
class WelcomeView : public QWidget {
public:
    static constexpr std::string_view kSeenKey = "welcome.seen";
    static constexpr QSize kSize{760, 520};
    static constexpr QRect kCard{6, 6, 748, 312};
    static constexpr QRect kFooter{28, 466, 708, 32};

    WelcomeView(AnalyticsService& analytics, SettingsStore& settings, VideoImportFlow& importFlow, SceneOpener& scenes,
                const Clock& clock, QWidget* parent = nullptr);
    ~WelcomeView() override;

    AnalyticsService& analytics;
    SettingsStore& settings;
    VideoImportFlow& importFlow;
    SceneOpener& scenes;

    WelcomePage page() const { return m_page; }
    WelcomeKeyboardPlayground& keyboard() { return m_keyboard; }
    WelcomeArtView* art() const { return m_art; }

    void advance();
    void skip();
    void finish(bool skipped);
    void chooseImport();
    void chooseConnect();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPage(WelcomePage page);
    const WelcomeTheme& theme() const;
    // The window's colour, the page card and the page dots.
    void paintBackground(QPainter& painter, const WelcomeTheme& colours) const;
    // Z and H on the keys page; true when the key was the demo's.
    bool feedKeyboard(QKeyEvent* event, bool down);
    // Hands a release held back to the playground.
    void flushRelease();

    struct HeldRelease {
        std::string key;
        unsigned long timestamp;
    };
    // What the background picture was drawn for.
    struct BackgroundKey {
        WelcomePage page;
        bool dark;
        QRgb window;
        qreal ratio;
        bool operator==(const BackgroundKey&) const = default;
    };

    WelcomePage m_page = WelcomePage::hello;
    WelcomeKeyboardPlayground m_keyboard;
    QLabel* m_title;
    QLabel* m_subtitle;
    QCheckBox* m_sharesUsage;
    QLabel* m_terms;
    QPushButton* m_skip;
    QPushButton* m_footerButton;
    WelcomeArtView* m_art;
    // A release waits a moment: X repeats a held key as a release and a press with one
    // timestamp, which Qt marks as repeats only when both are already queued.
    std::optional<HeldRelease> m_heldRelease;
    QTimer* m_releaseTimer;
    QImage m_background;
    BackgroundKey m_backgroundKey{WelcomePage::hello, false, 0, 0};
};

}  // namespace mirovan
