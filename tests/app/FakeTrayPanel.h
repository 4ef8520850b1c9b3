#pragma once

#include <QtDBus/QDBusConnection>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace mirovan::testing {

// A desktop panel on a session bus, as the StatusNotifierItem protocol sees it: the item
// watcher (with its host registered) that programs hand their tray items to, and the host
// that opens an item's menu and clicks its entries, all through the bus daemon. The
// watcher answers on a thread of its own, as a panel in another process would, since the
// program asks it while blocking; calls to a program in this thread are waited for with
// the event loop running.
class FakeTrayPanel {
public:
    explicit FakeTrayPanel(const QString& busAddress);
    ~FakeTrayPanel();

    // Takes the watcher's name on the bus; false when the bus refuses.
    bool start();

    // The bus name of the first item registered, once one is.
    std::optional<QString> item() const;
    // Opens the item's menu (AboutToShow, then GetLayout) and answers the labels of its
    // enabled entries, in order; nothing when the item does not answer.
    std::optional<QStringList> menuEntries(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Opens the menu and clicks the enabled entry labelled `label`; false when there is none.
    bool click(const QString& label, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    class Watcher;
    struct Entry {
        int id;
        QString label;
    };
    std::optional<std::vector<Entry>> openMenu(std::chrono::milliseconds limit);

    QDBusConnection m_bus;
    QThread m_watcherThread;
    std::unique_ptr<Watcher> m_watcher;
};

}  // namespace mirovan::testing
