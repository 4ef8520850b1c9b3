/*
 * Collects a title and a message and hands them to an asynchronous send callback, one send at a
 * time. Return in either field and the Send button lead to sendNow(), which starts a coroutine and
 * returns; the result comes back later in finish().
 */
#include "stage/inspector/PushComposer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

constexpr int kFormWidth = 300;

// The message field's height for `lines` lines of its font.
int messageHeight(const QPlainTextEdit& field, int lines) {
    // Frame and document margin count twice, for top and bottom. With a line spacing of 16, a
    // frame of 1 and a margin of 4, two lines need 2 * 16 + 2 + 8 = 42.
    const int frame = 2 * field.frameWidth() + int(field.document()->documentMargin() * 2);
    return field.fontMetrics().lineSpacing() * lines + frame;
}

}  // namespace

PushComposer::PushComposer(std::string appName, Send send, MainExecutor& main, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_appName(std::move(appName)), m_deliver(std::move(send)), m_main(main) {
    // Closing deletes the popup even in the middle of a send, hence the QPointer in sendNow().
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);

    auto* form = new QWidget(this);
    form->setFixedWidth(kFormWidth);
    auto* rows = new QFormLayout(form);
    m_title = new QLineEdit(form);
    m_title->setPlaceholderText(QString::fromStdString(m_appName));
    rows->addRow(QStringLiteral("Title"), m_title);
    m_message = new QPlainTextEdit(form);
    m_message->setPlaceholderText(QStringLiteral("Your workout is ready"));
    m_message->setMinimumHeight(messageHeight(*m_message, 2));
    m_message->setMaximumHeight(messageHeight(*m_message, 4));
    m_message->installEventFilter(this);
    rows->addRow(QStringLiteral("Message"), m_message);
    m_failure = secondaryLabel("The simulator didn't take it. Is the app installed?", form);
    m_failure->setWordWrap(true);
    m_failure->hide();
    rows->addRow(m_failure);
    layout->addWidget(form);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch(1);
    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setDefault(true);
    connect(m_send, &QPushButton::clicked, this, &PushComposer::sendNow);
    connect(m_title, &QLineEdit::returnPressed, this, &PushComposer::sendNow);
    connect(m_message, &QPlainTextEdit::textChanged, this, &PushComposer::refresh);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);
    refresh();
}

bool PushComposer::eventFilter(QObject* watched, QEvent* event) {
    // Return sends, as everywhere in the popup; Shift+Return starts a new line.
    if (watched == m_message && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            sendNow();
            // Returning true keeps the key from the text field, which would insert a line break,
            // even when sendNow() declines to send.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PushComposer::sendNow() {
    // The Return key doesn't go through the button, so its state is checked here: it is off for an
    // empty message and during a send.
    if (!m_send->isEnabled())
        return;
    // Set before the task starts, because finish() clears it; in the other order, a send that
    // ended at once would leave the button off.
    m_isSending = true;
    refresh();
    const std::string typed = m_title->text().toStdString();
    const std::string title = typed.empty() ? m_appName : typed;
    QPointer<PushComposer> self(this);
    m_sending = spawn(m_main, deliver(m_deliver, title, m_message->toPlainText().toStdString(), [self](bool accepted) {
        if (self)
            self->finish(accepted);
    }));
}

// Static and with parameters taken by value: the coroutine keeps its own copies of the callback
// and the texts, and needs no PushComposer while it is suspended.
Task<void> PushComposer::deliver(Send send, std::string title, std::string message, std::function<void(bool)> done) {
    const bool accepted = co_await send(std::move(title), std::move(message));
    done(accepted);
}

void PushComposer::finish(bool accepted) {
    m_isSending = false;
    // The note of an earlier failure stays on show during a retry until the new result settles it.
    m_failure->setVisible(!accepted);
    refresh();
    if (accepted)
        close();
}

// A message of blanks counts as text; an empty title doesn't block sending.
void PushComposer::refresh() { m_send->setEnabled(!m_isSending && !m_message->toPlainText().isEmpty()); }

}  // namespace mirovan
