#pragma once

#include <functional>

#include <QObject>

class QWheelEvent;

namespace mirovan {

// Sees the application's wheel events before any view does, while installed: a handler
// that answers true swallows the event, false passes it on unchanged. The handler is
// told which window or view the event was sent to. At most one
// handler is installed; the owner removes it when its view leaves the screen, and
// destroying the monitor removes it too.
class PreviewScrollMonitor : public QObject {
public:
    using Handler = std::function<bool(QObject& receiver, QWheelEvent&)>;

    ~PreviewScrollMonitor() override;
    void install(Handler handler);
    void remove();
    bool isInstalled() const { return static_cast<bool>(m_handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

}  // namespace mirovan
