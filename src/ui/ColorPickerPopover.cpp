/*
 * Builds a colour popover whose swatches, pad, hue bar, preview and hex field work on one shared
 * ColorPickerState. A click or drag changes the state first; refresh() then copies the hex text
 * into the field and repaints the child widgets, so they agree on the colour. Typing takes another
 * path: edits go to the state as text, and Return applies them. The pad and the hue bar do not
 * know the popover and report to it through `onChange`.
 */
#include "ui/ColorPickerPopover.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace mirovan {
namespace {

constexpr int kContentWidth = 232;
constexpr int kSwatch = 22;

// Clamping makes a channel of 1.02 paint as 1; QColor would otherwise make an extended or invalid
// colour of it.
QColor qColor(const RGBAColor& color) {
    return QColor::fromRgbF(float(std::clamp(color.red, 0.0, 1.0)), float(std::clamp(color.green, 0.0, 1.0)),
                            float(std::clamp(color.blue, 0.0, 1.0)), float(std::clamp(color.alpha, 0.0, 1.0)));
}

QColor pureHue(double hue) {
    return qColor(HSBColor{hue, 1, 1}.rgba());
}

void paintRingedCircle(QPainter& painter, const QRectF& circle, const QColor& fill, qreal shadowOpacity) {
    painter.setPen(Qt::NoPen);
    // The shadow is a disc one point larger on all sides; an opacity of 0.4 gives alpha 255 * 0.4
    // * 0.5 = 51. Under a transparent fill, as the pad passes, it also darkens the inside of the
    // ring.
    painter.setBrush(QColor(0, 0, 0, int(255 * shadowOpacity * 0.5)));
    painter.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the white ring ends exactly at the circle's edge.
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
}

// One preset colour: a circle with a hairline, and the accent ring while it is the
// selection.
class SwatchButton : public QAbstractButton {
public:
    SwatchButton(ColorPickerState& state, RGBAColor color, QWidget* parent)
        : QAbstractButton(parent), m_state(state), m_color(color) {
        setFixedSize(kSwatch, kSwatch);
        setToolTip(QStringLiteral("#") + QString::fromStdString(color.hex()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2-point margin is where the selection ring goes, which leaves an 18-point circle in
        // the 22-point button.
        const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColor(m_color));
        painter.drawEllipse(inner);
        painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(inner.adjusted(0.25, 0.25, -0.25, -0.25));
        // Asked at paint time, so a repaint is enough to move the ring from one swatch to another.
        if (m_state.isSelected(m_color)) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    ColorPickerState& m_state;
    RGBAColor m_color;
};

// Keeps no colour of its own: it reads the selection at paint time and so needs only an update()
// after a change.
class PreviewCircle : public QWidget {
public:
    PreviewCircle(ColorPickerState& state, QWidget* parent) : QWidget(parent), m_state(state) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColor(m_state.selection()));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }

private:
    ColorPickerState& m_state;
};

}  // namespace

SaturationBrightnessPad::SaturationBrightnessPad(ColorPickerState& state, QWidget* parent)
    : QWidget(parent), m_state(state) {
    setFixedSize(sizeHint());
}

void SaturationBrightnessPad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    // The clip also cuts the marker where it reaches over the pad's edge.
    painter.setClipPath(clip);
    QLinearGradient across(0, 0, width(), 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, pureHue(m_state.color().hue));
    painter.fillRect(rect(), across);
    // Lies over the white-to-hue gradient. Qt::transparent is black with no alpha, so this only
    // darkens: the pure hue is at the top right and the whole bottom edge is black.
    QLinearGradient down(0, 0, 0, height());
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    painter.fillRect(rect(), down);
    const HSBColor& color = m_state.color();
    // Brightness grows upwards while y grows downwards. On a pad of 200 by 100, saturation 0.75
    // and brightness 0.4 put the marker at (150, 60).
    const QPointF marker(color.saturation * width(), (1 - color.brightness) * height());
    paintRingedCircle(painter, QRectF(marker - QPointF(8, 8), QSizeF(16, 16)), Qt::transparent, 0.4);
}

// The reverse of the marker's position: y 60 of 100 gives brightness 0.4, and a drag past the top
// or bottom stays at 1 or 0. `onChange` comes after both setters, so the listener sees the new
// pair and not half of it.
void SaturationBrightnessPad::pick(QPointF at) {
    m_state.setSaturation(at.x() / std::max(1, width()));
    m_state.setBrightness(1 - std::clamp(at.y() / std::max(1, height()), 0.0, 1.0));
    if (onChange)
        onChange();
}

void SaturationBrightnessPad::mousePressEvent(QMouseEvent* event) {
    pick(event->position());
}

void SaturationBrightnessPad::mouseMoveEvent(QMouseEvent* event) {
    // A drag with only another button held picks nothing.
    if (event->buttons() & Qt::LeftButton)
        pick(event->position());
}

HueSlider::HueSlider(ColorPickerState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setFixedSize(sizeHint());
}

void HueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient spectrum(0, 0, width(), 0);
    // Stops at the sixths are red, yellow, green, cyan, blue, magenta and red again. Between
    // neighbours only one channel changes, and evenly, so a plain gradient gives the true hues.
    for (int step = 0; step <= 6; ++step)
        spectrum.setColorAt(step / 6.0, pureHue(step / 6.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(spectrum);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The thumb's left edge travels over the width less the thumb, so it stays inside the bar at
    // hue 0 and 1.
    const double x = (width() - thumb) * m_state.color().hue;
    paintRingedCircle(painter, QRectF(x, 0, thumb, thumb), pureHue(m_state.color().hue), 0.35);
}

void HueSlider::pick(double x) {
    // Half a thumb is taken off so that the thumb centres on the pointer. With a width of 200 and
    // a thumb of 20, x = 100 gives 90 / 180 = 0.5, and painting puts the left edge back at 90.
    m_state.setHue((x - thumb / 2.0) / std::max(1, width() - thumb));
    if (onChange)
        onChange();
}

void HueSlider::mousePressEvent(QMouseEvent* event) {
    pick(event->position().x());
}

void HueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().x());
}

ColorPickerPopover::ColorPickerPopover(std::function<RGBAColor()> selection,
                                       std::function<void(const RGBAColor&)> select, QWidget* parent)
    : Popover(parent), m_state(std::move(selection), std::move(select)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto& palette = ColorPickerState::swatchPalette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto* swatch = new SwatchButton(m_state, palette[i], this);
        connect(swatch, &QAbstractButton::clicked, this, [this, color = palette[i]] {
            m_state.selectSwatch(color);
            refresh();
        });
        // Eight swatches to a row: index 10 lands in row 1, column 2.
        grid->addWidget(swatch, int(i / 8), int(i % 8));
        m_swatches.push_back(swatch);
    }
    column->addLayout(grid);

    m_pad = new SaturationBrightnessPad(m_state, this);
    m_pad->onChange = [this] { refresh(); };
    column->addWidget(m_pad);
    m_hue = new HueSlider(m_state, this);
    m_hue->onChange = [this] { refresh(); };
    column->addWidget(m_hue);

    auto* hexRow = new QHBoxLayout;
    hexRow->setSpacing(6);
    m_preview = new PreviewCircle(m_state, this);
    hexRow->addWidget(m_preview);
    hexRow->addStretch(1);
    auto* hash = new QLabel(QStringLiteral("#"), this);
    hash->setForegroundRole(QPalette::PlaceholderText);
    hexRow->addWidget(hash);
    m_hex = new QLineEdit(this);
    m_hex->setAccessibleName(QStringLiteral("Hex"));
    m_hex->setFixedWidth(80);
    m_hex->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // textEdited comes only from the user's typing, not from setText(), so refresh() can write the
    // field without feeding the text back into the state.
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setHexText(text.toStdString()); });
    connect(m_hex, &QLineEdit::returnPressed, this, [this] {
        m_state.applyHexText();
        refresh();
    });
    hexRow->addWidget(m_hex);
    column->addLayout(hexRow);
    // The content width plus the two side margins of 14, 260 in all.
    setFixedWidth(kContentWidth + 28);
    refresh();
}

// Needs `m_hex`, so it may run only once the field exists. The widgets hold no copies of the
// colour and hear of no change themselves, so whatever alters the state must call this, or they go
// on showing the old one.
void ColorPickerPopover::refresh() {
    m_hex->setText(QString::fromStdString(m_state.hexText()));
    for (QWidget* widget : findChildren<QWidget*>())
        widget->update();
}

}  // namespace mirovan
