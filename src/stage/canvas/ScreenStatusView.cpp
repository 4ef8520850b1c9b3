/*
 * Paints what stands on the phone's screen while no picture does: a status with a spinner or
 * buttons, or the current setup step with its button, and separately a caption for a connected
 * phone. `setStatus` turns the device state into text and flags, and painting and hit-testing both
 * read those flags. Layouts are computed on demand in reference points, a space in which the
 * content has a fixed size; painting scales the painter up from it, and the button rectangles are
 * scaled by the same factor. A button is therefore clickable exactly where it is drawn, as long as
 * both sides use the same layout function, font and flags.
 */
#include "stage/canvas/ScreenStatusView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "media/scene/paint/GaussianBlur.h"
#include "stage/canvas/ServerFileChooser.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// The sizes below are in reference points, which `screenContentScale` turns into widget points.
constexpr double kReferenceSide = 360;
constexpr double kPadding = 28;
constexpr double kSymbolSide = 30;
constexpr double kSetupSymbolSide = 34;
constexpr double kRowHeight = 28;
constexpr double kSetupButtonHeight = 34;
constexpr int kSubtitleLines = 3;
constexpr double kButtonGap = 8;

const QColor kPrimaryText = QColor::fromRgbF(1, 1, 1, 0.94f);
const QColor kSecondaryText = QColor::fromRgbF(1, 1, 1, 0.52f);

// Sizes are in pixels, not typographic points, so text keeps its proportion to the other reference
// measures. Qt takes only whole pixel sizes above zero, hence the rounding and the floor of 1.
QFont sized(const QFont& base, double pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

QString stepTitle(AndroidSetupStep step) {
    switch (step) {
    case AndroidSetupStep::plugIn: return QStringLiteral("Plug in your phone with a USB cable");
    case AndroidSetupStep::enableDebugging: return QStringLiteral("Turn on USB debugging");
    case AndroidSetupStep::allowComputer: return QStringLiteral("Tap Allow on the phone");
    }
    return {};
}

// The status content's pieces, top to bottom, in reference points centred at x = 0.
struct StatusLayout {
    QRectF symbol, title, subtitle, row, button;
    QRectF serverFileButton;  // left of "Try Again", when offered
};

struct SetupLayout {
    QRectF symbol, title, step, button;
};

}  // namespace

// A tall screen is limited by its shorter side, a squarer one by its longer side over 2.2. 720 ×
// 1600 gives min(727, 720) / 360 = 2, while 720 × 720 gives 327 / 360 ≈ 0.91. The floor of 1 keeps
// the scale above zero for an empty widget, since `referenceSize` divides by it.
double screenContentScale(QSizeF size) {
    const double longer = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    const double base = std::min(longer / 2.2, shorter);
    return std::max(1.0, base) / kReferenceSide;
}

ScreenStatusText ScreenStatusText::of(const DeviceViewerModel::State& state) {
    using Kind = DeviceViewerModel::State::Kind;
    // The state's one text plays a different part in each kind: the subtitle while connecting, the
    // title while streaming, the error message after a failure. The idle, searching and waiting
    // texts ignore it.
    const QString payload = QString::fromStdString(state.text());
    switch (state.kind()) {
    case Kind::connecting: return {"antenna.radiowaves.left.and.right", QStringLiteral("Connecting"), payload};
    case Kind::streaming: return {"smartphone", payload, QStringLiteral("Connected over USB")};
    // The only kind that sets the failure flag, which swaps the spinner for buttons and turns the
    // symbol orange.
    case Kind::failed: return {"exclamationmark.triangle", QStringLiteral("Can't connect"), payload, true};
    case Kind::idle:
    case Kind::searching:
        return {"cable.connector", QStringLiteral("Looking for a phone"),
                QStringLiteral("Connect an Android phone over USB")};
    case Kind::waiting:
        return {"cable.connector", QStringLiteral("Connect a phone"),
                QStringLiteral("Android: plug in with USB debugging on.\niPhone: plug in, tap Trust, pick it in the menu.")};
    }
    return {};
}

// The number shown is the enumerator's value plus one, so the order of the enumerators is the
// order of the steps, and the total of 3 has to change with them. Each `arg` fills the lowest
// marker left; the title goes in last, so nothing in it can be taken for a marker.
QString androidSetupStepLine(AndroidSetupStep step) {
    return QStringLiteral("Step %1 of %2: %3").arg(int(step) + 1).arg(3).arg(stepTitle(step));
}

ScreenStatusView::ScreenStatusView(std::function<void()> retry, std::function<void()> openPhoneSetup,
                                   std::function<void()> chooseServerFile, QWidget* parent)
    : QWidget(parent),
      m_retry(std::move(retry)),
      m_openPhoneSetup(std::move(openPhoneSetup)),
      m_chooseServerFile(std::move(chooseServerFile)) {
    // Twelve ticks of 83 ms (1000 / 12 in whole numbers) make one turn in about a second.
    m_spin.setInterval(1000 / 12);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinPhase = (m_spinPhase + 1) % 12;
        update();
    });
}

// The order matters: the server file offer reads the failure flag of the new text, and the spinner
// depends on both that flag and the setup step.
void ScreenStatusView::setStatus(const DeviceViewerModel::State& state, std::optional<AndroidSetupStep> setupStep,
                                 const std::optional<std::string>& serverFileProblem) {
    m_text = ScreenStatusText::of(state);
    m_offersServerFile = m_text.isFailure && serverFileProblem.has_value();
    // The specific problem replaces the general failure message, as the button beside "Try Again"
    // answers it.
    if (m_offersServerFile)
        m_text.subtitle = QString::fromStdString(*serverFileProblem);
    // A step is kept only while waiting for a phone. It therefore never coexists with a failure,
    // and the setup button never competes with the other two for a click.
    m_setupStep = state.kind() == DeviceViewerModel::State::Kind::waiting ? setupStep : std::nullopt;
    updateSpinning();
    update();
}

// Runs the timer just while a spinner can be seen. Every status that is neither a failure nor a
// setup step has one, so this condition must match the branches taken in `paintEvent` and
// `paintStatus`.
void ScreenStatusView::updateSpinning() {
    if (isVisible() && !m_setupStep && !m_text.isFailure)
        m_spin.start();
    else
        m_spin.stop();
}

// A status set while the widget was hidden started no timer, so the choice is made again here.
void ScreenStatusView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateSpinning();
}

void ScreenStatusView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateSpinning();
}

// The area the layouts work in: a 720 × 1600 widget has scale 2 and gives 360 × 800.
QSizeF ScreenStatusView::referenceSize() const {
    return QSizeF(width(), height()) / scale();
}

// The inverse of the painter's scaling, for comparing a layout rectangle with a mouse position.
QRectF ScreenStatusView::fromReference(const QRectF& reference) const {
    const double s = scale();
    return {reference.x() * s, reference.y() * s, reference.width() * s, reference.height() * s};
}

namespace {

// Stacks the pieces and centres the stack vertically, measuring from the area's top-left corner:
// at a width of 360 the symbol starts at (360 − 30) / 2 = 165. An area shorter than the stack
// makes the first `y` negative, so it overflows equally at top and bottom.
StatusLayout statusLayout(QSizeF area, const QFont& base, bool offersServerFile) {
    const QFontMetricsF title(sized(base, 15, QFont::DemiBold)), subtitle(sized(base, 12));
    const QFontMetricsF button(sized(base, 12, QFont::DemiBold));
    const double width = std::max(0.0, area.width() - 2 * kPadding);
    // Room for three lines is reserved whatever the message, so the row below doesn't move when
    // the text changes length.
    const double subtitleHeight = subtitle.lineSpacing() * kSubtitleLines;
    // This sum has to list the same heights and gaps as the steps of `y` below, or the stack is
    // off centre.
    const double height = kSymbolSide + 14 + title.height() + 6 + subtitleHeight + 14 + 4 + kRowHeight;
    double y = (area.height() - height) / 2;
    StatusLayout layout;
    layout.symbol = QRectF((area.width() - kSymbolSide) / 2, y, kSymbolSide, kSymbolSide);
    y += kSymbolSide + 14;
    layout.title = QRectF(kPadding, y, width, title.height());
    y += title.height() + 6;
    layout.subtitle = QRectF(kPadding, y, width, subtitleHeight);
    y += subtitleHeight + 14 + 4;
    layout.row = QRectF(kPadding, y, width, kRowHeight);
    // The measured title and font must be those `paintStatus` draws with; 32 leaves 16 on either
    // side of the text.
    const double buttonWidth = button.horizontalAdvance(QStringLiteral("Try Again")) + 32;
    if (!offersServerFile) {
        layout.button = QRectF((area.width() - buttonWidth) / 2, y, buttonWidth, kRowHeight);
        return layout;
    }
    // Both capsules side by side, centred as one row.
    const double serverWidth = button.horizontalAdvance(QString::fromUtf8(kChooseServerFileTitle)) + 32;
    // With capsules 150 and 90 wide in an area of 360, `left` is (360 − 150 − 8 − 90) / 2 = 56;
    // the second starts at 214 and ends at 304, again 56 from the edge.
    const double left = (area.width() - serverWidth - kButtonGap - buttonWidth) / 2;
    layout.serverFileButton = QRectF(left, y, serverWidth, kRowHeight);
    layout.button = QRectF(left + serverWidth + kButtonGap, y, buttonWidth, kRowHeight);
    return layout;
}

SetupLayout setupLayout(QSizeF area, const QFont& base, const QString& stepLine) {
    const QFontMetricsF title(sized(base, 18, QFont::DemiBold)), step(sized(base, 13));
    const QFontMetricsF button(sized(base, 14, QFont::DemiBold));
    const double width = std::max(0.0, area.width() - 2 * kPadding);
    // Unlike the status subtitle, the step line gets the height it needs once wrapped. The very
    // tall rectangle keeps the measurement from being limited, and the width and font must match
    // those it is painted with.
    const double stepHeight =
        step.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, stepLine).height();
    const double height = kSetupSymbolSide + 12 + title.height() + 12 + stepHeight + 12 + 4 + kSetupButtonHeight;
    double y = (area.height() - height) / 2;
    SetupLayout layout;
    layout.symbol = QRectF((area.width() - kSetupSymbolSide) / 2, y, kSetupSymbolSide, kSetupSymbolSide);
    y += kSetupSymbolSide + 12;
    layout.title = QRectF(kPadding, y, width, title.height());
    y += title.height() + 12;
    layout.step = QRectF(kPadding, y, width, stepHeight);
    y += stepHeight + 12 + 4;
    const double buttonWidth = button.horizontalAdvance(QStringLiteral("Set Up Phone")) + 36;
    layout.button = QRectF((area.width() - buttonWidth) / 2, y, buttonWidth, kSetupButtonHeight);
    return layout;
}

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const std::optional<QColor>& outline) {
    const double radius = rect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (outline) {
        painter.setPen(QPen(*outline, 0.5));
        // A pen straddles its path, so moving the path in by half the 0.5 line width keeps the
        // outline within the fill. A capsule 28 high has radius 14, its outline 13.75.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);
    }
}

}  // namespace

// Empty while the button isn't shown. An empty rectangle contains no point, so `mouseReleaseEvent`
// can test it without asking about the state first.
QRectF ScreenStatusView::retryButtonRect() const {
    if (m_setupStep || !m_text.isFailure)
        return {};
    return fromReference(statusLayout(referenceSize(), font(), m_offersServerFile).button);
}

// Passing true to the layout is right here because the early return has ruled out the other case.
QRectF ScreenStatusView::serverFileButtonRect() const {
    if (m_setupStep || !m_offersServerFile)
        return {};
    return fromReference(statusLayout(referenceSize(), font(), true).serverFileButton);
}

QRectF ScreenStatusView::setupButtonRect() const {
    if (!m_setupStep)
        return {};
    return fromReference(setupLayout(referenceSize(), font(), androidSetupStepLine(*m_setupStep)).button);
}

void ScreenStatusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius is asked for at each paint and used before the painter is scaled, so it is in
    // widget points. Outside the clip nothing is painted, which leaves the corners to whatever
    // lies behind.
    const double radius = cornerRadius ? std::max(0.0, cornerRadius()) : 0;
    if (radius > 0) {
        QPainterPath screen;
        screen.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(screen);
    }
    painter.fillRect(rect(), Qt::black);
    // The glow keeps its size in points whatever the screen it covers.
    QRadialGradient glow(QRectF(rect()).center(), 260);
    QColor faint = accent();
    faint.setAlphaF(0.1f);
    glow.setColorAt(0, faint);
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), glow);
    // From here on drawing is in reference points; the clip, black and glow above had to come
    // before this.
    painter.scale(scale(), scale());
    if (m_setupStep)
        paintSetup(painter);
    else
        paintStatus(painter);
}

void ScreenStatusView::paintStatus(QPainter& painter) {
    const StatusLayout layout = statusLayout(referenceSize(), font(), m_offersServerFile);
    // The painter enlarges the symbol too, so its pixels are requested for both factors: a device
    // ratio of 2 at scale 1.5 asks for 3.
    const double pixelRatio = devicePixelRatioF() * scale();
    QColor symbolColor = m_text.isFailure ? QColor(255, 149, 0, 230) : accent();
    painter.drawPixmap(layout.symbol.topLeft(),
                       symbolPixmap(m_text.symbol, int(kSymbolSide), symbolColor, pixelRatio));
    painter.setFont(sized(font(), 15, QFont::DemiBold));
    painter.setPen(kPrimaryText);
    painter.drawText(layout.title, Qt::AlignCenter | Qt::TextSingleLine, m_text.title);
    // At most three lines of the message: the rest is cut.
    const QFont subtitleFont = sized(font(), 12);
    painter.setFont(subtitleFont);
    painter.setPen(kSecondaryText);
    // The clip is undone right after the message, as it would otherwise hide the buttons or
    // spinner below.
    painter.save();
    painter.setClipRect(layout.subtitle);
    painter.drawText(layout.subtitle, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text.subtitle);
    painter.restore();

    if (m_text.isFailure) {
        const auto paintButton = [&](const QRectF& rect, const QString& title) {
            paintCapsule(painter, rect, QColor::fromRgbF(1, 1, 1, 0.12f), QColor::fromRgbF(1, 1, 1, 0.14f));
            painter.setFont(sized(font(), 12, QFont::DemiBold));
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, title);
        };
        if (m_offersServerFile)
            paintButton(layout.serverFileButton, QString::fromUtf8(kChooseServerFileTitle));
        paintButton(layout.button, QStringLiteral("Try Again"));
        return;
    }
    // A small spinner: twelve spokes, the leading one brightest.
    const QPointF centre = layout.row.center();
    for (int spoke = 0; spoke < 12; ++spoke) {
        // Spokes are 30° apart, clockwise from the top: sine and negated cosine, as y grows
        // downwards.
        const double angle = spoke * M_PI / 6;
        // How many ticks ago the lead passed this spoke; adding 12 keeps the remainder from going
        // negative. At phase 2, spoke 5 has age 9 and opacity 1 − 9/12 = 0.25. Only age 11 falls
        // below the 0.15 floor.
        const int age = (m_spinPhase - spoke + 12) % 12;
        QColor ink = Qt::white;
        ink.setAlphaF(float(std::max(0.15, 1.0 - age / 12.0)));
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * 4, centre + direction * 7.5);
    }
}

void ScreenStatusView::paintSetup(QPainter& painter) {
    const QString stepLine = androidSetupStepLine(*m_setupStep);
    const SetupLayout layout = setupLayout(referenceSize(), font(), stepLine);
    painter.drawPixmap(layout.symbol.topLeft(), symbolPixmap("cable.connector", int(kSetupSymbolSide), accent(),
                                                             devicePixelRatioF() * scale()));
    painter.setFont(sized(font(), 18, QFont::DemiBold));
    painter.setPen(kPrimaryText);
    painter.drawText(layout.title, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Connect a phone"));
    painter.setFont(sized(font(), 13));
    painter.setPen(kSecondaryText);
    painter.drawText(layout.step, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, stepLine);
    paintCapsule(painter, layout.button, accent(), std::nullopt);
    painter.setFont(sized(font(), 14, QFont::DemiBold));
    painter.setPen(Qt::white);
    painter.drawText(layout.button, Qt::AlignCenter, QStringLiteral("Set Up Phone"));
}

// Rectangles are computed from the current status at the moment of release, and at most one holds
// the point. A callback that was left empty makes its button do nothing.
void ScreenStatusView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (retryButtonRect().contains(at) && m_retry)
        m_retry();
    else if (serverFileButtonRect().contains(at) && m_chooseServerFile)
        m_chooseServerFile();
    else if (setupButtonRect().contains(at) && m_openPhoneSetup)
        m_openPhoneSetup();
}

ConnectedCaption::ConnectedCaption(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the caption to the widget under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An unchanged name causes no repaint, which would mean blurring a full-size layer again.
void ConnectedCaption::setDeviceName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void ConnectedCaption::paintEvent(QPaintEvent*) {
    const double s = screenContentScale(QSizeF(size()));
    const double ratio = devicePixelRatioF();
    // The caption is drawn white into a layer, whose blurred shadow goes under it.
    QImage layer((size() * ratio).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(s, s);
        const QSizeF area = QSizeF(size()) / s;
        const QFontMetricsF name(sized(font(), 15, QFont::DemiBold)), label(sized(font(), 12));
        // Symbol, gap, name, gap, label; the steps of `y` below follow the same sum. The inner
        // block ends the painter before the layer is copied.
        const double height = 28 + 8 + name.height() + 8 + label.height();
        double y = (area.height() - height) / 2;
        painter.drawPixmap(QPointF((area.width() - 28) / 2, y), symbolPixmap("checkmark.circle", 28, Qt::white, ratio * s));
        y += 28 + 8;
        painter.setFont(sized(font(), 15, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, y, area.width(), name.height()), Qt::AlignCenter | Qt::TextSingleLine, m_name);
        y += name.height() + 8;
        painter.setFont(sized(font(), 12));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.7f));
        painter.drawText(QRectF(0, y, area.width(), label.height()), Qt::AlignCenter, QStringLiteral("Connected"));
    }
    QImage shadow = layer;
    {
        QPainter tint(&shadow);
        // Source-in keeps the layer's coverage and replaces its colour: opaque white becomes black
        // at 0.4, and the label at 0.7 becomes 0.28.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), QColor::fromRgbF(0, 0, 0, 0.4f));
    }
    // The blur works on the image's own pixels, so its 8 reference points are multiplied by both
    // the content scale and the pixel ratio: 8 × 1.5 × 2 = 24.
    gaussianBlur(shadow, 8 * s * ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), shadow);
    painter.drawImage(QPointF(0, 0), layer);
}

}  // namespace mirovan
