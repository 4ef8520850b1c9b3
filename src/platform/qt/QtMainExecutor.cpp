/*
 * Runs work on the thread that owns m_context, either as a queued event or from a timer.
 */
#include "platform/qt/QtMainExecutor.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace mirovan {

QtMainExecutor::QtMainExecutor() : m_context(std::make_unique<QObject>()) {}

QtMainExecutor::~QtMainExecutor() = default;

void QtMainExecutor::post(std::function<void()> work) {
    // Queued even when called on the main thread, so work never runs inside post itself.
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

DelayedCall QtMainExecutor::postAfter(Seconds delay, std::function<void()> work) {
    assert(isMainThread());
    // Shared by the timer and the returned DelayedCall; once it is true the timer still fires but
    // does nothing.
    auto cancelled = std::make_shared<bool>(false);
    // Rounded up, so that a call never runs before its time.
    const double milliseconds = std::ceil(std::max(delay.count(), 0.0) * 1000.0);
    // Kept within int, about 24.8 days. A delay of 0.0005 s gives 0.5, rounded up to 1 ms; a
    // negative one gives 0.
    const int interval = static_cast<int>(std::min(milliseconds, 2147483647.0));
    QTimer::singleShot(interval, Qt::PreciseTimer, m_context.get(),
                       [cancelled, work = std::move(work)] {
                           if (!*cancelled)
                               work();
                       });
    return DelayedCall(cancelled);
}

bool QtMainExecutor::isMainThread() const { return QThread::currentThread() == m_context->thread(); }

SteadyTime QtMainExecutor::now() const { return std::chrono::steady_clock::now(); }

}  // namespace mirovan
