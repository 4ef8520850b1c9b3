/*
 * Walks the user through the welcome pages: `showPage` sets the texts, buttons and art for a page,
 * while `finish` records the end and closes the window. The view paints a kept background picture,
 * with the page's stage and dots, beneath its child widgets. On the keys page Z and H go to the
 * playground before other key handling, with releases held back briefly so that a key kept down on
 * X11 is not seen as many presses.
 */
#include "welcome/WelcomeView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "services/AnalyticsService.h"
#include "services/SceneOpener.h"
#include "library/VideoImportFlow.h"
#include "platform/core/SettingsStore.h"
#include "platform/qt/ShowInFiles.h"
#include "ui/PlainLabel.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

constexpr char kTermsAddress[] = "https://mirovan.app/terms/";
// Long enough for X to send the press of a repeat pair, short beside a tap's 0.3 s.
constexpr int kReleaseWaitMs = 40;
constexpr int kSubtitleWidth = 500;

QPushButton* flatButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    // The view keeps the focus, so Return and Escape always reach the guide.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A pill `height` points high; Qt's style sheets draw a radius over half the height square.
QString capsuleStyle(const QColor& fill, const QColor& text, const QColor& edge, int padding, int height) {
    // The colours fill %1 to %3 in one call, then the padding takes %4 and the radius %5, though
    // %5 stands earlier in the text. The names keep their alpha, as the glass colours are
    // translucent.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %5px; "
                          "padding: 0 %4px; font-weight: 600; }")
        .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb), edge.name(QColor::HexArgb))
        .arg(padding)
        .arg(height / 2);
}

}  // namespace

WelcomeView::WelcomeView(AnalyticsService& analytics, SettingsStore& settings, VideoImportFlow& importFlow,
                         SceneOpener& scenes, const Clock& clock, QWidget* parent)
    : QWidget(parent), analytics(analytics), settings(settings), importFlow(importFlow), scenes(scenes), m_keyboard(clock) {
    setObjectName(QStringLiteral("welcomeView"));
    setFixedSize(kSize);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from the background picture, so nothing need be painted below.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_art = new WelcomeArtView([this]() -> const WelcomeTheme& { return theme(); }, m_keyboard,
                               [this] { chooseImport(); }, [this] { chooseConnect(); }, this);
    m_art->move(kCard.topLeft() + QPoint(2, 2));

    m_skip = flatButton(QStringLiteral("Skip"), this);
    m_skip->setObjectName(QStringLiteral("welcomeSkip"));
    connect(m_skip, &QPushButton::clicked, this, [this] { skip(); });

    auto* column = new QWidget(this);
    // Below the card down to the window's foot: the last page's switch and terms line
    // reach past the footer's top, between its dots and its button.
    column->setGeometry(60, 344, 640, kSize.height() - 344);
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(8);
    m_title = plainLabel(QString(), column);
    m_title->setObjectName(QStringLiteral("welcomeTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    QFont titleFont = artFont(26, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.57);
    m_title->setFont(titleFont);
    m_subtitle = plainLabel(QString(), column);
    m_subtitle->setObjectName(QStringLiteral("welcomeSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(artFont(14, QFont::Normal));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    m_sharesUsage = new QCheckBox(QStringLiteral("Share anonymous usage statistics"), column);
    m_sharesUsage->setObjectName(QStringLiteral("welcomeSharesUsage"));
    m_sharesUsage->setFocusPolicy(Qt::NoFocus);
    m_sharesUsage->setFont(artFont(12.5, QFont::Normal));
    // Set before the signal is connected, so that showing the stored choice does not write it
    // back.
    m_sharesUsage->setChecked(analytics.isEnabled());
    // Named through `this`, because the bare name is the constructor's parameter here, not the
    // member.
    connect(m_sharesUsage, &QCheckBox::toggled, this, [this](bool on) { this->analytics.setEnabled(on); });
    texts->addWidget(m_sharesUsage, 0, Qt::AlignHCenter);
    m_terms = new QLabel(
        QStringLiteral("By using Mirovan you agree to the <a href=\"%1\">Terms</a>.").arg(QLatin1String(kTermsAddress)),
        column);
    m_terms->setObjectName(QStringLiteral("welcomeTerms"));
    m_terms->setTextFormat(Qt::RichText);
    m_terms->setFont(artFont(11.5, QFont::Normal));
    connect(m_terms, &QLabel::linkActivated, this, [](const QString& link) { openWithDesktop(link.toStdString()); });
    texts->addWidget(m_terms, 0, Qt::AlignHCenter);
    texts->addStretch();

    m_footerButton = flatButton(QString(), this);
    m_footerButton->setObjectName(QStringLiteral("welcomeFooterButton"));
    connect(m_footerButton, &QPushButton::clicked, this, [this] {
        if (m_page == WelcomePage::connect)
            finish(true);
        else
            advance();
    });

    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(kReleaseWaitMs);
    connect(m_releaseTimer, &QTimer::timeout, this, [this] { flushRelease(); });

    // Comes last because it uses the labels, the buttons and the art made above. The art already
    // starts on the hello page and ignores the call.
    showPage(WelcomePage::hello);
}

WelcomeView::~WelcomeView() = default;

const WelcomeTheme& WelcomeView::theme() const {
    // Lightness runs from 0 to 255, so the split is at the middle: a window grey of 40 picks the
    // dark set, one of 240 the light.
    return WelcomeTheme::forDarkness(palette().color(QPalette::Window).lightness() < 128);
}

void WelcomeView::showPage(WelcomePage page) {
    m_page = page;
    const WelcomeTheme& colours = theme();
    const bool last = page == WelcomePage::connect;
    m_title->setText(QString::fromUtf8(welcomeTitle(page).data(), static_cast<qsizetype>(welcomeTitle(page).size())));
    m_subtitle->setText(
        QString::fromUtf8(welcomeSubtitle(page).data(), static_cast<qsizetype>(welcomeSubtitle(page).size())));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colours.text.name()));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colours.secondary.name()));
    // A wrapped label in a box layout is given the height of its first lines only.
    const int subtitleWidth =
        std::min(kSubtitleWidth, m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text()) + 2);
    // Text 300 points wide gets a box of 302 and stays on one line; text of 900 is held to 500 and
    // given the height of its wrapped lines.
    m_subtitle->setFixedSize(subtitleWidth, m_subtitle->heightForWidth(subtitleWidth));
    m_sharesUsage->setVisible(last);
    m_terms->setVisible(last);
    m_art->setPage(page);
    m_skip->setVisible(!last);
    m_skip->setStyleSheet(capsuleStyle(colours.glass, colours.text, colours.glassEdge, 12, 26));
    // The size is taken after the style sheet, whose padding counts towards the width, and before
    // the move, which needs the width to line up the right edge.
    m_skip->adjustSize();
    m_skip->setFixedHeight(26);
    // `right()` of an integer rectangle is one less than its edge, so 1 is added back: a left of 5
    // and a width of 100 give 104, not 105.
    m_skip->move(kCard.right() + 1 - 14 - m_skip->width(), kCard.top() + 12);
    m_footerButton->setText(last ? QStringLiteral("Done") : QStringLiteral("Continue"));
    m_footerButton->setStyleSheet(last ? capsuleStyle(colours.glass, colours.text, colours.glassEdge, 18, 32)
                                       : capsuleStyle(colours.blue, Qt::white, colours.blue, 18, 32));
    m_footerButton->adjustSize();
    m_footerButton->setFixedHeight(32);
    m_footerButton->move(kFooter.right() + 1 - m_footerButton->width(), kFooter.top());
    update();
}

void WelcomeView::advance() {
    const int next = static_cast<int>(m_page) + 1;
    if (const auto page = welcomePage(next))
        showPage(*page);
}

// Goes to the last page rather than closing, so the usage switch and the terms are still shown.
void WelcomeView::skip() { showPage(WelcomePage::connect); }

// `skipped` is true for Done or Escape on the last page and false when one of its cards was
// chosen. The seen flag is stored before the window closes.
void WelcomeView::finish(bool skipped) {
    analytics.capture("onboarding_finished", {{"skipped", skipped}});
    settings.setBool(kSeenKey, true);
    window()->close();
}

void WelcomeView::chooseImport() {
    analytics.capture("onboarding_path_chosen", {{"path", std::string("import")}});
    // Ends the welcome before anything else opens, so the seen flag is set even if the user then
    // cancels the import.
    finish(false);
    scenes.openWindow("library");
    importFlow.chooseVideo(nullptr);
}

void WelcomeView::chooseConnect() {
    analytics.capture("onboarding_path_chosen", {{"path", std::string("connect")}});
    finish(false);
    scenes.openWindow("phone-setup");
}

void WelcomeView::paintEvent(QPaintEvent* event) {
    const WelcomeTheme& colours = theme();
    const qreal ratio = devicePixelRatioF();
    // The background changes only with the page and the appearance, and the art repaints
    // small parts of it many times a second: it comes from a picture.
    const BackgroundKey key{m_page, colours.dark, palette().color(QPalette::Window).rgba(), ratio};
    // A change of page, appearance, window colour or screen scale makes the picture again, while a
    // repaint for the art's motion just copies it.
    if (key != m_backgroundKey || m_background.isNull()) {
        m_background = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        m_background.setDevicePixelRatio(ratio);
        QPainter layer(&m_background);
        paintBackground(layer, colours);
        m_backgroundKey = key;
    }
    QPainter painter(this);
    const QPoint origin = nearestDevicePixel(painter, QPointF(0, 0));
    // Copied a rectangle at a time, each inside a clip of its own: inside a region of
    // many, the paint event's own clip, Qt would lay the picture down span by span.
    for (const QRect& area : event->region()) {
        const QRect pixels = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
        painter.setClipRect(area);
        drawOnDevicePixels(painter, origin + pixels.topLeft(), m_background, pixels);
    }
}

void WelcomeView::paintBackground(QPainter& painter, const WelcomeTheme& colours) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), colours.window);

    const QRectF card(kCard);
    QPainterPath rounded;
    rounded.addRoundedRect(card, 10, 10);
    painter.fillPath(rounded, colours.stage(m_page, card));
    painter.setPen(QPen(colours.hair, 0.5));
    // The pen is half a point wide and centred on its path, so the inset of 0.25 keeps the line
    // inside the card, and the radius shrinks by the same amount to stay parallel.
    painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 9.75, 9.75);

    // Page dots: the current one a 20-point capsule in the text colour.
    double x = kFooter.left();
    for (const WelcomePage page : kWelcomePages) {
        const double width = page == m_page ? 20 : 7;
        const QRectF dot(x, kFooter.center().y() + 0.5 - 3.5, width, 7);
        QPainterPath capsule;
        capsule.addRoundedRect(dot, 3.5, 3.5);
        painter.fillPath(capsule, page == m_page ? colours.text : colours.dotOff);
        // A gap of 6 follows each dot. With the first page current, the first three dots start 0,
        // 26 and 39 points from the footer's left.
        x += width + 6;
    }
}

// Answers whether the event was used up; the callers handle it further otherwise. A release waits
// in `m_heldRelease` until a matching press cancels it, another press or release of these keys
// pushes it out, or the timer runs out.
bool WelcomeView::feedKeyboard(QKeyEvent* event, bool down) {
    if (m_page != WelcomePage::keys || (event->modifiers() & Qt::ControlModifier))
        return false;
    const QString key = event->text().toLower();
    const std::string name = event->key() == Qt::Key_Z ? "z" : event->key() == Qt::Key_H ? "h" : key.toStdString();
    if (name != "z" && name != "h")
        return false;
    // X11 sends a held key as release and press pairs: they change nothing, or the key
    // cap would flicker.
    if (event->isAutoRepeat())
        return true;
    if (down) {
        // A press stamped at most 1 ms after the release of the same key is the second half of a
        // repeat pair, so both are dropped: a release at 5000 and a press at 5001 leave the key
        // down, while a press at 5030 counts as a new one.
        if (m_heldRelease && m_heldRelease->key == name && event->timestamp() - m_heldRelease->timestamp <= 1) {
            m_heldRelease.reset();
            m_releaseTimer->stop();
            return true;
        }
        // A real press: the waiting release has to reach the keyboard first, or the up would
        // follow the new down.
        flushRelease();
        m_keyboard.keyDown(name, event->modifiers() & Qt::ShiftModifier);
    } else {
        // There is room for one waiting release, so an earlier one is delivered before this takes
        // its place.
        flushRelease();
        m_heldRelease = HeldRelease{name, event->timestamp()};
        m_releaseTimer->start();
    }
    return true;
}

void WelcomeView::flushRelease() {
    m_releaseTimer->stop();
    if (const auto held = std::exchange(m_heldRelease, std::nullopt))
        m_keyboard.keyUp(held->key);
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
    if (feedKeyboard(event, true))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_page != WelcomePage::connect)
            advance();
        // On the last page Return is used up without effect, so it neither finishes nor reaches
        // the parent.
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // From an earlier page two presses are needed: the first shows the last page, the second
        // finishes.
        if (m_page == WelcomePage::connect)
            finish(true);
        else
            skip();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::keyReleaseEvent(QKeyEvent* event) {
    if (!feedKeyboard(event, false))
        QWidget::keyReleaseEvent(event);
}

// `windowHandle` is null until the window has a native one. Presses on the buttons stay with them,
// so those do not start a move.
void WelcomeView::mousePressEvent(QMouseEvent* event) {
    // The window moves when its background is dragged.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The buttons refuse the focus, so the view takes it itself for its key handlers to be
    // reached.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace mirovan
