/*
 * Plays the desktop's side of a tray menu over a session bus. Registrations come in on the
 * watcher's thread, which keeps the service names in a list behind a mutex. The calling thread
 * takes the first name from that list and sends menu calls to it, waiting with its event loop
 * running. Reading the labels and clicking an entry both go through one method that fetches the
 * menu afresh. Nothing can register until start() has succeeded.
 */
#include "app/FakeTrayPanel.h"
#include "fakes/EventWaiting.h"

#include <QCoreApplication>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <mutex>
#include <vector>

namespace mirovan::testing {
namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
// Where Qt exports a tray item's menu.
const QString kMenuPath = QStringLiteral("/MenuBar");

// Waits for the answer with the event loop running, since the program answering may
// live in this thread.
std::optional<QDBusMessage> await(const QDBusPendingCall& call, std::chrono::milliseconds limit) {
    // A call that timed out and one answered with an error both come back as nothing, so callers
    // only ever see a real reply. The error is looked at only once the call has finished.
    if (!apptest::pumpEventsUntil([&] { return call.isFinished(); }, limit) || call.isError())
        return std::nullopt;
    return call.reply();
}

// A layout node of the menu protocol: (id, properties, children as variants).
void collectEntries(const QDBusArgument& node, std::vector<std::pair<int, QVariantMap>>& entries) {
    // The walk is depth first and adds a node before its children: a root 0 holding 1 and 2, with
    // 3 inside 2, gives 0, 1, 2, 3. The reads must follow the order of the node's fields, since
    // the argument is a stream with one position.
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    entries.emplace_back(id, properties);
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        // Each child comes wrapped in a variant, so it is unwrapped before it can be read as a
        // node.
        collectEntries(qvariant_cast<QDBusArgument>(child.variant()), entries);
    }
    node.endArray();
    node.endStructure();
}

}  // namespace

class FakeTrayPanel::Watcher : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == kWatcherName && message.member() == "RegisterStatusNotifierItem") {
            QString service = message.arguments().value(0).toString();
            // An item may give its object path alone; its bus name is then the sender's.
            if (service.startsWith('/'))
                service = message.service();
            {
                // The name is stored before the reply goes out, so a program that has its answer
                // is already listed. The lock is needed because items() is called from the test's
                // thread.
                std::lock_guard lock(m_mutex);
                m_items << service;
            }
            connection.send(message.createReply());
            return true;
        }
        // A host is acknowledged but not recorded, as the watcher reports a host as registered in
        // any case.
        if (message.interface() == kWatcherName && message.member() == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
            // Get carries the interface name first and the property name second, hence index 1.
            const QString property = message.arguments().value(1).toString();
            QVariant value;
            if (property == "IsStatusNotifierHostRegistered")
                value = true;
            else if (property == "ProtocolVersion")
                value = 0;
            else if (property == "RegisteredStatusNotifierItems")
                value = items();
            else
                return false;
            // Get must answer with a D-Bus variant, so the value is wrapped instead of being sent
            // as a plain boolean, number or list.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        // Returning false leaves it to QtDBus to answer the caller with an error.
        return false;
    }
    QStringList items() const {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_items;
};

FakeTrayPanel::FakeTrayPanel(const QString& busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("fakeTrayPanel"))),
      m_watcher(std::make_unique<Watcher>()) {
    // The watcher has to belong to the thread whose event loop will deliver its messages.
    m_watcher->moveToThread(&m_watcherThread);
    m_watcherThread.start();
}

FakeTrayPanel::~FakeTrayPanel() {
    // The name and the object are withdrawn first, then the thread is stopped and joined. The
    // watcher itself is destroyed after this body, when no thread can still be running its code.
    if (m_bus.isConnected()) {
        m_bus.unregisterService(kWatcherName);
        m_bus.unregisterObject(kWatcherPath);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("fakeTrayPanel"));
    m_watcherThread.quit();
    m_watcherThread.wait();
}

bool FakeTrayPanel::start() {
    // The object is registered before the name, so a program that sees the name appear finds
    // something answering at its path.
    return m_bus.isConnected() && m_bus.registerVirtualObject(kWatcherPath, m_watcher.get()) &&
           m_bus.registerService(kWatcherName);
}

std::optional<QString> FakeTrayPanel::item() const {
    const QStringList items = m_watcher->items();
    if (items.isEmpty())
        return std::nullopt;
    return items.constFirst();
}

std::optional<std::vector<FakeTrayPanel::Entry>> FakeTrayPanel::openMenu(std::chrono::milliseconds limit) {
    const std::optional<QString> service = item();
    if (!service)
        return std::nullopt;
    QDBusMessage aboutToShow = QDBusMessage::createMethodCall(*service, kMenuPath, kMenuInterface, "AboutToShow");
    // Id 0 is the menu's root. Only the arrival of the reply matters here, not what it says.
    aboutToShow << 0;
    if (!await(m_bus.asyncCall(aboutToShow), limit))
        return std::nullopt;
    QDBusMessage getLayout = QDBusMessage::createMethodCall(*service, kMenuPath, kMenuInterface, "GetLayout");
    // From the root, at unlimited depth (-1), with all properties (an empty list). The limit
    // applies to each call separately, so opening a menu may take up to twice that long.
    getLayout << 0 << -1 << QStringList{};
    const std::optional<QDBusMessage> layout = await(m_bus.asyncCall(getLayout), limit);
    // The reply holds a revision number and then the layout, so anything shorter than two
    // arguments has no layout to read.
    if (!layout || layout->arguments().size() < 2)
        return std::nullopt;
    std::vector<std::pair<int, QVariantMap>> nodes;
    collectEntries(qvariant_cast<QDBusArgument>(layout->arguments().at(1)), nodes);
    std::vector<Entry> entries;
    for (const auto& [id, properties] : nodes) {
        // The root is a container, not an entry. A property left out has its default: a node with
        // only a label counts as enabled and visible, while one with enabled set to false is
        // dropped.
        const bool isEntry = id != 0 && properties.value("type").toString() != "separator";
        if (isEntry && properties.value("enabled", true).toBool() && properties.value("visible", true).toBool())
            entries.push_back({id, properties.value("label").toString()});
    }
    return entries;
}

std::optional<QStringList> FakeTrayPanel::menuEntries(std::chrono::milliseconds limit) {
    const auto entries = openMenu(limit);
    if (!entries)
        return std::nullopt;
    // A menu that opened without usable entries gives an empty list, unlike one that did not
    // answer.
    QStringList labels;
    for (const Entry& entry : *entries)
        labels << entry.label;
    return labels;
}

bool FakeTrayPanel::click(const QString& label, std::chrono::milliseconds limit) {
    const auto entries = openMenu(limit);
    if (!entries)
        return false;
    for (const Entry& entry : *entries) {
        if (entry.label != label)
            continue;
        // item() has a value here, because openMenu() succeeded and names are never removed from
        // the list.
        QDBusMessage event = QDBusMessage::createMethodCall(*item(), kMenuPath, kMenuInterface, "Event");
        // D-Bus types follow the C++ ones, so the timestamp is written 0u to go out unsigned. True
        // means that the program answered the event, not that the entry's action is done.
        event << entry.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        return await(m_bus.asyncCall(event), limit).has_value();
    }
    return false;
}

}  // namespace mirovan::testing
