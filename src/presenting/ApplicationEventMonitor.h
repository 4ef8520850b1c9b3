#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace mirovan {

// Sees the application's own input events before any widget does, once each: on their
// way into the top-level window (a QWidget receives a key event again for every parent
// it propagates to). Returning true from `handle` consumes the event. `stop` removes the
// filter; it is removed at destruction too.
class ApplicationEventMonitor : public QObject {
public:
    ApplicationEventMonitor();
    ~ApplicationEventMonitor() override;
    ApplicationEventMonitor(const ApplicationEventMonitor&) = delete;
    ApplicationEventMonitor& operator=(const ApplicationEventMonitor&) = delete;

    void stop();
    bool isInstalled() const { return m_installed; }

protected:
    // Only events on their way into a window arrive here.
    virtual bool handle(QWindow& window, QEvent& event) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_installed = false;
};

// A monitor for the events of one top-level widget, held weakly: once it is gone, no
// event is for it.
class WindowEventMonitor : public ApplicationEventMonitor {
public:
    explicit WindowEventMonitor(QWidget* window) : m_window(window) {}

protected:
    bool isMonitored(const QWindow& window) const;
    QWidget* monitoredWidget() const { return m_window.data(); }

private:
    QPointer<QWidget> m_window;
};

}  // namespace mirovan
