#include "ui/OpenFailureAlert.h"

#include <QApplication>
#include <QUrl>

#include "ui/PlainAlert.h"

namespace mirovan {

std::string openFailureText(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return "No mail program is set up on this computer. Install one, or write to " + url.path().toStdString() +
               " from your mail.";
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return "No web browser is set up on this computer. Install one to open " +
               url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString() + ".";
    if (url.isLocalFile())
        return "Nothing on this computer is set up to open " + url.toLocalFile().toStdString() +
               ". Install a file manager, or a video player for movies.";
    return "Nothing on this computer is set up to open " + address + ".";
}

void showOpenFailure(const std::string& address) {
    openPlainAlert(QApplication::activeWindow(), "Can't Open", openFailureText(address), [] {});
}

}  // namespace mirovan
