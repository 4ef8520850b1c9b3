/*
 * Asks the tray's item watcher on the session bus for one property, blocking the caller while it
 * does. Any failure along the way reads as false.
 */
#include "platform/qt/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace mirovan {

namespace {
constexpr int kWatcherAnswerLimitMs = 1000;
}  // namespace

bool isStatusNotifierHostRegistered() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    // The order matters: interface() can be null without a connection. Asking for the name first
    // also avoids a call to a watcher that is not running.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherAnswerLimitMs);
    // Properties.Get wraps its value in a variant, so it is unwrapped before the bool is read; a
    // different type yields false.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

}  // namespace mirovan
