#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace mirovan {

// What the stage window's observer reports.
class StageWindowObserverDelegate {
public:
    virtual ~StageWindowObserverDelegate() = default;
    virtual void stageWindowWillClose() = 0;
    virtual void stageWindowWillEnterFullScreen() = 0;
    virtual void stageWindowDidExitFullScreen() = 0;
    virtual void stageWindowDidChangeScreen() = 0;
    virtual void stageWindowDidBecomeKey() = 0;
};

// Turns the stage window's closing, full-screen changes, screen changes and activation
// into calls on its delegate, until `stop` or its destruction.
class StageWindowObserver : public QObject {
public:
    StageWindowObserver(QWidget& window, StageWindowObserverDelegate& delegate);
    ~StageWindowObserver() override;

    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen();

    QPointer<QWidget> m_window;
    StageWindowObserverDelegate* m_delegate;
    QMetaObject::Connection m_screenWatch;
};

}  // namespace mirovan
