#pragma once

#include <functional>
#include <string>

#include <QLineEdit>

namespace mirovan {

// A one-line field showing a time as minutes and seconds. A typed time is handed to
// `onCommit` on Return and when the field loses focus (or when the owner asks, as the
// window closes), and only when it differs from the shown value; text that is no time
// falls back to the shown value. A new value from elsewhere leaves text being typed
// alone.
class TimeField : public QLineEdit {
public:
    TimeField(const std::string& title, std::function<void(double)> onCommit, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double seconds);
    // Commits what was typed; nothing when nothing was.
    void commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(double)> m_onCommit;
    double m_value = 0;
};

}  // namespace mirovan
