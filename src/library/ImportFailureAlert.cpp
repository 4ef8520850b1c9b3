/*
 * Keeps a single message box in step with the import flow's failure. Callers run follow again
 * whenever the flow may have changed; it opens, rewords or closes the box, and closing the box in
 * turn clears the failure.
 */
#include "library/ImportFailureAlert.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include "library/VideoImportFlow.h"

namespace mirovan {
namespace {

// QPointer turns null by itself when the box is deleted on close, so the next failure builds a new
// one.
QPointer<QMessageBox>& current() {
    static QPointer<QMessageBox> alert;
    return alert;
}

// The flow's words come from files and decoders: shown as plain text, never as markup.
void setMessage(QMessageBox& alert, const QString& message) {
    // The text goes first, because Qt creates the informative label only once there is text to
    // show.
    alert.setInformativeText(message);
    for (QLabel* label : alert.findChildren<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

}  // namespace

QMessageBox* ImportFailureAlert::shown() { return current().data(); }

void ImportFailureAlert::follow(VideoImportFlow& flow, QWidget* fallback) {
    QPointer<QMessageBox>& alert = current();
    if (!flow.failure() || flow.pending()) {
        if (alert)
            alert->close();
        return;
    }
    const QString message = QString::fromStdString(*flow.failure());
    if (!alert) {
        QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : fallback->window();
        alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Can't Import"), QStringLiteral("Can't Import"),
                                QMessageBox::Ok, parent);
        alert->setObjectName(QStringLiteral("importAlert"));
        alert->setTextFormat(Qt::PlainText);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        // The flow is captured by reference and must outlive the box.
        QObject::connect(alert, &QMessageBox::finished, alert, [&flow] { flow.setFailure(std::nullopt); });
        setMessage(*alert, message);
        alert->open();
        alert->raise();
    } else if (alert->informativeText() != message) {
        setMessage(*alert, message);
    }
}

}  // namespace mirovan
