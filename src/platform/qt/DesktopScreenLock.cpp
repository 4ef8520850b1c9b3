/*
 * Finds out whether the screen is locked by asking two D-Bus services in turn, blocking the caller
 * while each call waits. A missing bus, an error, a timeout or a reply of another type counts as
 * no answer and passes the question on.
 */
#include "platform/qt/DesktopScreenLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace mirovan {
namespace {

// A bus that does not answer must not hold up a tool.
constexpr int kBusTimeoutMilliseconds = 300;

std::optional<QVariant> callOnce(QDBusConnection bus, QDBusMessage message) {
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kBusTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().first();
    // `Get` wraps the property in a D-Bus variant, while `GetActive` returns a bare flag; both
    // leave here as a plain bool.
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value;
}

}  // namespace

bool isDesktopScreenLocked() {
    QDBusMessage lockedHint = QDBusMessage::createMethodCall(
        "org.freedesktop.login1", "/org/freedesktop/login1/session/auto", "org.freedesktop.DBus.Properties", "Get");
    lockedHint << QString("org.freedesktop.login1.Session") << QString("LockedHint");
    // This tests whether an answer came, not what it was: a false from logind is final.
    if (const auto locked = callOnce(QDBusConnection::systemBus(), lockedHint))
        return locked->toBool();
    const QDBusMessage active = QDBusMessage::createMethodCall(
        "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "GetActive");
    if (const auto saving = callOnce(QDBusConnection::sessionBus(), active))
        return saving->toBool();
    return false;
}

}  // namespace mirovan
