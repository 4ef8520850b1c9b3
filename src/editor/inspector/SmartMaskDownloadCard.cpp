/*
 * Draws the smart-mask setup as a card and sends button presses back to it. The constructor builds
 * the fixed widgets, and refresh() fills them from a freshly computed SmartMaskCardState,
 * rebuilding the button row only when the list of buttons changes. Each button carries its enum
 * value into press(), which drives the setup or the caller's callbacks. The setup is held by
 * reference and must outlive the card and its folder dialog. A smaller note for updates shares the
 * same setup and close control.
 */
#include "editor/inspector/SmartMaskDownloadCard.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "analysis/install/SmartMaskManifest.h"
#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// The ready button has no fixed title, because the caller supplies it in Ready::title.
const char* buttonTitle(SmartMaskCardState::Button button) {
    using Button = SmartMaskCardState::Button;
    switch (button) {
    case Button::cancel: return "Cancel";
    case Button::tryAgain: return "Try Again";
    case Button::dismiss: return "Dismiss";
    case Button::downloadAgain: return "Download Again";
    case Button::download: return "Download";
    case Button::update: return "Update";
    case Button::ready: return "";
    }
    return "";
}

QToolButton* closeControl(const char* help, QWidget* parent) {
    auto* close = new QToolButton(parent);
    close->setAutoRaise(true);
    close->setIcon(symbolIcon("xmark"));
    // A tool button shows only its icon by default; the text appears when the icon is null.
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(QString::fromUtf8(help));
    close->setAccessibleName(QString::fromUtf8(help));
    return close;
}

}  // namespace

SmartMaskDownloadCard::SmartMaskDownloadCard(SmartMaskSetup& setup, std::optional<Ready> ready,
                                             std::function<void()> retry, std::function<void()> dismiss,
                                             QWidget* parent)
    : InspectorPart(parent), m_setup(setup), m_ready(std::move(ready)), m_retry(std::move(retry)),
      m_dismiss(std::move(dismiss)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* wand = new QLabel(this);
    wand->setPixmap(symbolIcon("wand.and.sparkles").pixmap(16, 16));
    m_title = plainLabel(QString(), this);
    QFont medium = m_title->font();
    medium.setWeight(QFont::Medium);
    m_title->setFont(medium);
    header->addWidget(wand);
    header->addWidget(m_title, 1);
    // The close control exists only when the caller passed a dismiss callback, so the handler can
    // call it unchecked.
    if (m_dismiss) {
        QToolButton* close = closeControl("Hide this", this);
        connect(close, &QToolButton::clicked, this, [this] { m_dismiss(); });
        header->addWidget(close);
    }
    column->addLayout(header);
    m_detail = plainLabel(QString(), this);
    m_detail->setFont(captionFont());
    column->addWidget(m_detail);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    column->addWidget(m_bar);
    m_progressText = secondaryLabel({}, this);
    m_progressText->setFont(captionFont());
    column->addWidget(m_progressText);
    m_buttons = new QHBoxLayout;
    column->addLayout(m_buttons);

    m_source = new QWidget(this);
    auto* source = new QVBoxLayout(m_source);
    source->setContentsMargins(0, 4, 0, 0);
    source->setSpacing(4);
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(secondaryLabel("Model server", m_source));
    m_server = new QLineEdit(m_source);
    m_server->setPlaceholderText(QStringLiteral("https://models.example/"));
    m_server->setText(QString::fromStdString(m_setup.serverAddress().get()));
    serverRow->addWidget(m_server, 1);
    source->addLayout(serverRow);
    m_serverHint = secondaryLabel("The address begins with https://.", m_source);
    m_serverHint->setFont(captionFont());
    m_serverHint->hide();
    source->addWidget(m_serverHint);
    auto* folderRow = new QHBoxLayout;
    folderRow->addStretch(1);
    m_folder = new QPushButton(QStringLiteral("Install from Folder\u2026"), m_source);
    m_folder->setFocusPolicy(Qt::TabFocus);
    folderRow->addWidget(m_folder);
    source->addLayout(folderRow);
    column->addWidget(m_source);
    connect(m_server, &QLineEdit::editingFinished, this, [this] {
        const std::string address = m_server->text().trimmed().toStdString();
        // The hint appears for a non-empty address that yields no manifest address. An empty field
        // shows no hint, and the address is passed to the setup in either case.
        m_serverHint->setVisible(!address.empty() && SmartMaskServer{address}.manifestAddress().empty());
        m_setup.setServerAddress(address);
    });
    connect(m_folder, &QPushButton::clicked, this, [this] { chooseFolder(); });
}

void SmartMaskDownloadCard::chooseFolder() {
    // The dialog belongs to the window, not to the card, so deleting the card doesn't take an open
    // dialog with it.
    auto* dialog = new QFileDialog(window(), QStringLiteral("Choose the folder that holds the smart mask models"),
                                   QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Install"));
    // The card may be rebuilt while the sheet is open; the setup outlives both.
    connect(dialog, &QFileDialog::fileSelected, dialog, [&setup = m_setup](const QString& folder) {
        setup.installFromFolder(QFile::encodeName(folder).toStdString());
    });
    // open() returns at once. The choice arrives later through fileSelected, and the dialog
    // deletes itself on closing.
    dialog->open();
}

void SmartMaskDownloadCard::press(SmartMaskCardState::Button button) {
    using Button = SmartMaskCardState::Button;
    switch (button) {
    case Button::cancel: m_setup.cancel(); return;
    case Button::tryAgain:
        // Try Again serves two failures. After a load failure the flag is cleared first, then the
        // retry runs, or the ready action when there is no retry. Otherwise it was the download
        // that failed, and the install starts again.
        if (m_setup.loadFailed().get()) {
            m_setup.clearLoadFailure();
            if (m_retry)
                m_retry();
            else if (m_ready)
                m_ready->action();
        } else {
            m_setup.install(false);
        }
        return;
    case Button::dismiss: m_setup.clearLoadFailure(); return;
    // Only Download Again passes true; the other buttons that install pass false.
    case Button::downloadAgain: m_setup.install(true); return;
    case Button::download:
    case Button::update: m_setup.install(false); return;
    case Button::ready:
        if (m_ready)
            m_ready->action();
        return;
    }
}

void SmartMaskDownloadCard::refresh() {
    // Text being typed in the server field must survive refreshes, so the stored address is
    // written back only while the field lacks the focus.
    if (!m_server->hasFocus())
        m_server->setText(QString::fromStdString(m_setup.serverAddress().get()));
    const SmartMaskCardState state = SmartMaskCardState::of(m_setup, m_ready.has_value(), bool(m_retry));
    // m_built marks the first pass, which has to fill the widgets even if the computed state
    // equals the default one.
    if (m_built && state == m_state)
        return;
    // This comparison needs the previous state, so it has to come before m_state is overwritten.
    const bool sameButtons = m_built && state.buttons == m_state.buttons;
    m_state = state;
    m_built = true;
    m_title->setText(QString::fromStdString(state.title));
    m_detail->setText(QString::fromStdString(state.detail));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, state.isWarning ? QColor(255, 149, 0)
                                                           : palette.color(QPalette::PlaceholderText));
    m_detail->setPalette(palette);
    m_bar->setVisible(state.progress != SmartMaskCardState::Progress::none);
    // A range of 0 to 0 makes QProgressBar show a busy indicator. Otherwise the bar counts in
    // thousandths, so a fraction of 0.25 becomes 250.
    if (state.progress == SmartMaskCardState::Progress::busy)
        m_bar->setRange(0, 0);
    else
        m_bar->setRange(0, 1000), m_bar->setValue(int(std::lround(state.fraction * 1000)));
    m_progressText->setText(QString::fromStdString(state.progressText));
    m_progressText->setVisible(!state.progressText.empty());
    // Where the models come from matters only while they are offered.
    using Button = SmartMaskCardState::Button;
    const auto offers = [&state](Button button) {
        return std::find(state.buttons.begin(), state.buttons.end(), button) != state.buttons.end();
    };
    // Before installation the source row shows unless Cancel is offered, which means a download or
    // check is running. Once installed, it shows only along with Download Again, after a load
    // failure.
    m_source->setVisible(!m_setup.isInstalled().get() ? !offers(Button::cancel) : offers(Button::downloadAgain));
    // During a download only the progress changes. Keeping the same Cancel button preserves its
    // focus and any press in progress.
    if (sameButtons)
        return;
    // takeAt() hands over the layout item but not its widget, so both are deleted. The stretch
    // item has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons->addStretch(1);
    for (SmartMaskCardState::Button which : state.buttons) {
        const bool isReady = which == SmartMaskCardState::Button::ready;
        // Reading m_ready is valid here because the state lists the ready button only when m_ready
        // has a value.
        auto* button = new QPushButton(isReady ? QString::fromStdString(m_ready->title)
                                               : QString::fromUtf8(buttonTitle(which)),
                                       this);
        button->setFocusPolicy(Qt::TabFocus);
        if (isReady || which == SmartMaskCardState::Button::download ||
            which == SmartMaskCardState::Button::downloadAgain)
            setProminent(button);
        connect(button, &QPushButton::clicked, this, [this, which] { press(which); });
        m_buttons->addWidget(button);
    }
}

SmartMaskUpdateNote::SmartMaskUpdateNote(SmartMaskSetup& setup, QWidget* parent)
    : InspectorPart(parent), m_setup(setup) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon("arrow.down.circle").pixmap(14, 14));
    m_text = secondaryLabel({}, this);
    m_text->setWordWrap(false);
    auto* update = new QPushButton(QStringLiteral("Update"), this);
    // This is the same call the card makes for its own Update button.
    connect(update, &QPushButton::clicked, this, [this] { m_setup.install(false); });
    QToolButton* close = closeControl("Hide until next launch", this);
    connect(close, &QToolButton::clicked, this, [this] { m_setup.dismissUpdate(); });
    row->addWidget(icon);
    row->addWidget(m_text, 1);
    row->addWidget(update);
    row->addWidget(close);
}

void SmartMaskUpdateNote::refresh() {
    // The size is read again on each refresh, so the text follows the setup's expected byte count.
    m_text->setText(QString::fromStdString("Smart mask update available \u00B7 " + formatFileSize(m_setup.expectedBytes())));
}

}  // namespace mirovan
