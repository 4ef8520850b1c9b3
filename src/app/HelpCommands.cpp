/*
 * Builds the Help menu and carries out its commands through the functions and objects handed over
 * in Services. Each menu made runs the same commands: web pages and support mails go to open as
 * addresses, the guide and the phone setup go to openWindow by identifier, and the About panel is
 * built here. The update action is made once, in the constructor, and follows two observed values
 * of the updater.
 */
#include "app/HelpCommands.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/Acknowledgements.h"
#include "app/SupportMail.h"
#include "app/UpdaterService.h"

namespace mirovan {

HelpCommands::HelpCommands(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_checkForUpdates(new QAction(QStringLiteral("Check for Updates\u2026"), this)) {
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    // Both observers run this one function, which ignores the value it is given and reads both
    // from the updater: the action is enabled only when both hold, whichever changed.
    const auto follow = [this](const auto&) {
        m_checkForUpdates->setEnabled(m_services.updater.isAvailable && m_services.updater.canCheckForUpdates);
    };
    m_availableWatch = m_services.updater.isAvailable.observe(follow);
    m_canCheckWatch = m_services.updater.canCheckForUpdates.observe(follow);
    // Sets the state at the start, before either value has changed; the argument is not used.
    follow(true);
    connect(m_checkForUpdates, &QAction::triggered, this, [this] { m_services.updater.checkForUpdates(); });
}

QMenu* HelpCommands::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("&Help"), parent);
    menu->setObjectName(QStringLiteral("helpMenu"));
    menu->addAction(QStringLiteral("Welcome to Mirovan"), this, [this] { m_services.openWindow("welcome"); });
    menu->addAction(QStringLiteral("Set Up Phone\u2026"), this, [this] { m_services.openWindow("phone-setup"); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Report a Bug\u2026"), this, [this] { reportBug(); })
        ->setObjectName(QStringLiteral("reportBug"));
    menu->addAction(QStringLiteral("Send Feedback\u2026"), this, [this] { sendFeedback(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("What's New"), this, [this] { m_services.open(std::string(SupportLinks::changeLog)); });
    menu->addAction(QStringLiteral("Mirovan Website"), this,
                    [this] { m_services.open(std::string(SupportLinks::homePage)); });
    menu->addSeparator();
    // This is the one action owned by this object, not a new one for each menu, so its enabled
    // state is the same in all of them.
    menu->addAction(m_checkForUpdates);
    menu->addAction(QStringLiteral("About Mirovan"), this, [this, parent] { showAbout(parent); })
        ->setObjectName(QStringLiteral("aboutMirovan"));
    return menu;
}

void HelpCommands::reportBug() {
    m_services.open(
        supportMailURL(SupportMailKind::bugReport, SupportDiagnostics::current(m_services.version, m_services.device)));
}

void HelpCommands::sendFeedback() {
    m_services.open(
        supportMailURL(SupportMailKind::feedback, SupportDiagnostics::current(m_services.version, m_services.device)));
}

void HelpCommands::showAbout(QWidget* parent) {
    // The dialog belongs to the window that holds parent, or to none when parent is null. Each
    // call builds a new one, which show() leaves open without blocking and which deletes itself on
    // closing.
    auto* about = new QDialog(parent ? parent->window() : nullptr);
    about->setObjectName(QStringLiteral("aboutMirovan"));
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowTitle(QStringLiteral("About Mirovan"));
    about->resize(560, 520);
    auto* column = new QVBoxLayout(about);
    auto* name = new QLabel(QStringLiteral("Mirovan"), about);
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    nameFont.setBold(true);
    name->setFont(nameFont);
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("Version %1").arg(QString::fromStdString(m_services.version)), about);
    version->setTextFormat(Qt::PlainText);
    column->addWidget(version, 0, Qt::AlignHCenter);
    auto* credits = new QTextBrowser(about);
    credits->setObjectName(QStringLiteral("aboutCredits"));
    credits->setOpenLinks(false);
    fillAcknowledgements(*credits->document(), makeAcknowledgements(loadedLibraries()));
    credits->moveCursor(QTextCursor::Start);
    column->addWidget(credits, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, about);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, about, &QDialog::close);
    column->addWidget(buttons);
    about->show();
}

}  // namespace mirovan
