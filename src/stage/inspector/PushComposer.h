#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QFrame>

#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mirovan {

// A push notification written for the app on the simulator's screen, in a popup under
// the button that opened it. An empty title sends the app's name; the message goes as
// typed. A success closes the popup; a failure keeps it open with the text, to try again.
class PushComposer : public QFrame {
public:
    // Delivers (title, message); true when the simulator took it.
    using Send = std::function<Task<bool>(std::string title, std::string message)>;

    PushComposer(std::string appName, Send send, MainExecutor& main, QWidget* parent = nullptr);

    QLineEdit* title() const { return m_title; }
    QPlainTextEdit* message() const { return m_message; }
    QLabel* failure() const { return m_failure; }
    QPushButton* sendButton() const { return m_send; }
    void sendNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Task<void> deliver(Send send, std::string title, std::string message, std::function<void(bool)> done);
    void finish(bool accepted);
    void refresh();

    std::string m_appName;
    Send m_deliver;
    MainExecutor& m_main;
    QLineEdit* m_title;
    QPlainTextEdit* m_message;
    QLabel* m_failure;
    QPushButton* m_send;
    bool m_isSending = false;
    std::optional<TaskHandle> m_sending;
};

}  // namespace mirovan
