#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "device/viewer/DeviceViewerModel.h"
#include "model/phone/AndroidDevice.h"

namespace mirovan {

// The scale of content laid out for a 360-point screen in an area of `size`: the shorter
// side governs unless the longer is under 2.2 times it; a base under 1 point counts as 1.
double screenContentScale(QSizeF size);

// What the screen says for a connection state.
struct ScreenStatusText {
    std::string symbol;
    QString title;
    QString subtitle;
    bool isFailure = false;

    static ScreenStatusText of(const DeviceViewerModel::State& state);
};

// "Step 2 of 3: Turn on USB debugging".
QString androidSetupStepLine(AndroidSetupStep step);

// The phone's screen while nothing streams: black with a faint blue glow, the state's
// symbol, title and message (three lines kept), and a spinner, or "Try Again" once
// connecting failed, beside "Choose Server File…" when the server file is at fault. While a phone still needs setting up, the setup step with "Set Up
// Phone" instead. Everything is laid out for a 360-point screen and scaled to the one
// covered. Outside text is drawn as plain text.
class ScreenStatusView : public QWidget {
public:
    ScreenStatusView(std::function<void()> retry, std::function<void()> openPhoneSetup,
                     std::function<void()> chooseServerFile, QWidget* parent = nullptr);

    // The setup step counts only while waiting; the server file's problem only once
    // connecting failed, when it is the message.
    void setStatus(const DeviceViewerModel::State& state, std::optional<AndroidSetupStep> setupStep,
                   const std::optional<std::string>& serverFileProblem = std::nullopt);
    const ScreenStatusText& text() const { return m_text; }
    bool showsSetup() const { return m_setupStep.has_value(); }
    bool offersServerFile() const { return m_offersServerFile; }
    // The click targets, in this widget's coordinates; empty when not shown.
    QRectF retryButtonRect() const;
    QRectF serverFileButtonRect() const;
    QRectF setupButtonRect() const;

    static QColor accent() { return QColor::fromRgbF(0.45f, 0.72f, 1.0f); }

    // The rounding of the phone screen the view covers, asked at each paint: the view
    // draws only inside it, so the phone's body shows round its corners.
    std::function<double()> cornerRadius;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The reference layout's rectangle mapped into this widget.
    QRectF fromReference(const QRectF& reference) const;
    double scale() const { return screenContentScale(QSizeF(size())); }
    QSizeF referenceSize() const;
    void paintStatus(QPainter& painter);
    void paintSetup(QPainter& painter);
    void updateSpinning();

    std::function<void()> m_retry;
    std::function<void()> m_openPhoneSetup;
    std::function<void()> m_chooseServerFile;
    ScreenStatusText m_text;
    bool m_offersServerFile = false;
    std::optional<AndroidSetupStep> m_setupStep;
    QTimer m_spin;
    int m_spinPhase = 0;
};

// The device's name over the screen for a moment after it connects. Clicks pass through.
class ConnectedCaption : public QWidget {
public:
    explicit ConnectedCaption(QWidget* parent = nullptr);
    void setDeviceName(const QString& name);
    QString deviceName() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

}  // namespace mirovan
