#include "ui/PlainAlert.h"

#include <QMessageBox>

namespace mirovan {

void openPlainAlert(QWidget* parent, const char* title, const std::string& message, std::function<void()> onDismiss) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(title), QString::fromStdString(message),
                                  QMessageBox::Ok, parent);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setTextFormat(Qt::PlainText);
    QObject::connect(alert, &QMessageBox::finished, alert, [onDismiss = std::move(onDismiss)] { onDismiss(); });
    alert->open();
}

}  // namespace mirovan
