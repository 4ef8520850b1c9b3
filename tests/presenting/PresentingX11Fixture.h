#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "fakes/X11TestInput.h"
#include "media/recording/CaptureDevices.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"

namespace mirovan::presentingtest {

inline QStringList at(QPoint point) {
    return {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())};
}

// A blue window under the floating ones that counts the presses reaching it: what a
// click through their clear margins lands on.
class PressCounter : public QWidget {
public:
    PressCounter() {
        setWindowFlag(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        setPalette(QPalette(QColor(0, 0, 255)));
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

inline void clickAt(QPoint point) {
    x11test::xdotool(at(point));
    x11test::xdotool({"click", "1"});
}

inline void clickOn(const QWidget& widget) { clickAt(widget.mapToGlobal(widget.rect().center())); }

inline int luminance(QColor colour) { return qGray(colour.rgb()); }

// The part of the screen a widget covers, as the X server shows it.
inline QImage onScreen(const QWidget& widget) {
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `picture` stand out from `background` by more than `by` in grey.
inline int pixelsStandingOut(const QImage& picture, QColor background, int by) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::abs(luminance(picture.pixelColor(x, y)) - luminance(background)) > by)
                ++count;
    return count;
}

// A camera whose name is longer than the floating settings are wide.
class LongNamedCamera final : public CaptureDevices {
public:
    std::vector<CameraDevice> cameras() override {
        return {{"usb-0000:00:14.0-1.2", "HD Pro Webcam C920 (usb-0000:00:14.0-1.2) Integrated Microphone"}};
    }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override { return nullptr; }
};

// The presenting windows on a real X display over a plain window of one colour, with the
// settings a launch keeps.
class PresentingX11Fixture : public PresentationFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        below.setWindowFlag(Qt::FramelessWindowHint);
        below.setAutoFillBackground(true);
        below.setPalette(QPalette(QColor(0, 160, 80)));
        below.setGeometry(QGuiApplication::primaryScreen()->geometry());
        below.show();
        ASSERT_TRUE(x11test::pumpUntil([&] { return below.windowHandle() && below.windowHandle()->isExposed(); }));
    }

    StageModel::Services keptServices() {
        StageModel::Services kept = services(longNamedCamera);
        kept.settings = &settings;
        return kept;
    }

    static bool exposed(const QWidget& window) {
        return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
    }

    QWidget below;
    LongNamedCamera longNamedCamera;
    StageModel stage{keptServices()};
    PresentationController presentation{stage};
};

}  // namespace mirovan::presentingtest
