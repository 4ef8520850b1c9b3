#include "editor/inspector/SmartMaskDownloadCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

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
}

void SmartMaskDownloadCard::press(SmartMaskCardState::Button button) {
    using Button = SmartMaskCardState::Button;
    switch (button) {
    case Button::cancel: m_setup.cancel(); return;
    case Button::tryAgain:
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
    const SmartMaskCardState state = SmartMaskCardState::of(m_setup, m_ready.has_value(), bool(m_retry));
    if (m_built && state == m_state)
        return;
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
    if (state.progress == SmartMaskCardState::Progress::busy)
        m_bar->setRange(0, 0);
    else
        m_bar->setRange(0, 1000), m_bar->setValue(int(std::lround(state.fraction * 1000)));
    m_progressText->setText(QString::fromStdString(state.progressText));
    m_progressText->setVisible(!state.progressText.empty());
    if (sameButtons)
        return;
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons->addStretch(1);
    for (SmartMaskCardState::Button which : state.buttons) {
        const bool isReady = which == SmartMaskCardState::Button::ready;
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
    connect(update, &QPushButton::clicked, this, [this] { m_setup.install(false); });
    QToolButton* close = closeControl("Hide until next launch", this);
    connect(close, &QToolButton::clicked, this, [this] { m_setup.dismissUpdate(); });
    row->addWidget(icon);
    row->addWidget(m_text, 1);
    row->addWidget(update);
    row->addWidget(close);
}

void SmartMaskUpdateNote::refresh() {
    m_text->setText(QString::fromStdString("Smart mask update available \u00B7 " + formatFileSize(m_setup.expectedBytes())));
}

}  // namespace mirovan
