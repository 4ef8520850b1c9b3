#pragma once

#include <functional>

#include <QObject>

namespace mirovan {

// The "Copied" state of a copy control: on for 1.5 s after each copy. A copy while it is
// on starts a second reset, and the first reset still ends it early.
class CopyFeedback : public QObject {
public:
    static constexpr int kResetMilliseconds = 1500;

    explicit CopyFeedback(std::function<void()> onChange, QObject* parent = nullptr)
        : QObject(parent), m_onChange(std::move(onChange)) {}

    bool isCopied() const { return m_isCopied; }
    void copied();
    // Ends the state at once (the text to copy changed).
    void reset();

private:
    std::function<void()> m_onChange;
    bool m_isCopied = false;
};

}  // namespace mirovan
