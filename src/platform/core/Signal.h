#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mirovan {

// Ends a subscription when destroyed (or on disconnect()). Outliving the signal is fine.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto disconnect = std::exchange(m_disconnect, {}))
            disconnect();
    }
    bool isConnected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// A list of subscribers called in connection order by notify(). Confined to the main
// thread. During a notification a subscriber may connect (the newcomer hears the next
// one), disconnect itself or others (they are not called any more), or destroy the
// signal's owner.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Slot slot) {
        auto entry = std::make_shared<Entry>(Entry{m_slots->nextId++, std::move(slot), true});
        m_slots->entries.push_back(entry);
        std::weak_ptr<Slots> weakSlots = m_slots;
        return Connection([weakSlots, id = entry->id] {
            if (auto alive = weakSlots.lock())
                alive->remove(id);
        });
    }

    void notify(const Args&... args) const {
        // Iterate over a snapshot, holding the list itself too in case a subscriber
        // destroys this signal.
        const std::shared_ptr<Slots> current = m_slots;
        const auto snapshot = current->entries;
        for (const auto& entry : snapshot) {
            if (entry->connected)
                entry->slot(args...);
        }
    }

    bool hasSubscribers() const { return !m_slots->entries.empty(); }

private:
    struct Entry {
        std::uint64_t id;
        Slot slot;
        bool connected;
    };
    struct Slots {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 0;
        void remove(std::uint64_t id) {
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [id](const auto& entry) { return entry->id == id; });
            if (found != entries.end()) {
                (*found)->connected = false;
                entries.erase(found);
            }
        }
    };
    std::shared_ptr<Slots> m_slots = std::make_shared<Slots>();
};

// A value whose subscribers hear of each real change (compared with ==), after the new
// value is in place. Confined to the main thread.
template <class T>
class Observed {
public:
    Observed() = default;
    explicit Observed(T initial) : m_value(std::move(initial)) {}
    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }

    // Returns whether the value changed (and subscribers were told).
    bool set(T value) {
        // The kept value on the left: the other way round, GCC 12 takes a string just
        // made by some callers for one of unbounded length and warns of reading past it.
        if (m_value == value)
            return false;
        m_value = std::move(value);
        m_changed.notify(m_value);
        return true;
    }
    Observed& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Called with the new value on each change.
    [[nodiscard]] Connection observe(std::function<void(const T&)> onChange) {
        return m_changed.connect(std::move(onChange));
    }

protected:
    T m_value{};
    Signal<T> m_changed;
};

// An Observed value whose subscribers also receive the current value when they subscribe,
// as a published property's subscribers do.
template <class T>
class Published : public Observed<T> {
public:
    using Observed<T>::Observed;
    using Observed<T>::operator=;

    // Calls `onValue` with the current value now, then with each new value.
    [[nodiscard]] Connection subscribe(std::function<void(const T&)> onValue) {
        onValue(this->m_value);
        return this->m_changed.connect(std::move(onValue));
    }
};

}  // namespace mirovan
