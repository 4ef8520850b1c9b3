/*
 * Builds the webcam shape grid and the size and style rows as widgets bound to a setting by
 * callbacks. Each widget reads its value through a getter in refresh() and hands a choice to a
 * setter when a tile or segment is clicked. The constructors end in refresh(), so the getters must
 * already work at that point. A click does not mark the new tile by itself: the grid's highlight
 * moves at the next refresh(), which the owner calls once the value has changed.
 */
#include "ui/WebcamPickers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "ui/SegmentedPicker.h"
#include "media/scene/paint/WebcamShapeMasks.h"

namespace mirovan {
namespace {

constexpr int kColumns = 4;
constexpr int kColumnSpacing = 6;
constexpr int kRowSpacing = 8;
constexpr int kGridMargin = 2;
constexpr double kPlateRadius = 8;
constexpr double kRingWidth = 2;
// Where the adaptive preview pretends to sit, and the bubble preview's phase.
constexpr double kPreviewPlacementX = 0.9;
constexpr double kPreviewPlacementY = 0.1;
constexpr double kPreviewPhase = 0.8;

// Both sizeHint() and paintEvent() take the label's font from here, so the width measured is that
// of the text drawn.
QFont caption2(const QFont& body) {
    QFont caption = body;
    caption.setPointSizeF(body.pointSizeF() * 0.8);
    return caption;
}

// The colours run from corner to corner of `area`, so callers pass the rectangle they fill, in
// whatever units they paint it.
QLinearGradient previewGradient(const QRectF& area) {
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor::fromRgbF(0.55f, 0.62f, 0.98f));
    gradient.setColorAt(1, QColor::fromRgbF(0.36f, 0.30f, 0.82f));
    return gradient;
}

// The row takes `content` over as its child, and `parent` owns the row. The caller still has to
// put the returned row into a layout.
QWidget* labelledRow(const char* title, QWidget* content, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(title), row));
    layout->addStretch(1);
    content->setParent(row);
    // At its own width where the row has room; in a narrow column it gives way down to its
    // segments' titles rather than pushing the row wider.
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(content);
    return row;
}

}  // namespace

// Several names differ from their enumerators (`rounded` is "Square", `burst` is "Sunny"), so
// neither can be derived from the other. A value outside the enum gives an empty string.
QString webcamShapePickerLabel(WebcamShape shape) {
    switch (shape) {
    case WebcamShape::circle: return QStringLiteral("Circle");
    case WebcamShape::rounded: return QStringLiteral("Square");
    case WebcamShape::landscape: return QStringLiteral("Wide");
    case WebcamShape::pill: return QStringLiteral("Pill");
    case WebcamShape::cookie: return QStringLiteral("Cookie");
    case WebcamShape::clover: return QStringLiteral("Clover");
    case WebcamShape::burst: return QStringLiteral("Sunny");
    case WebcamShape::arch: return QStringLiteral("Arch");
    case WebcamShape::flower: return QStringLiteral("Clover 8");
    case WebcamShape::pixel: return QStringLiteral("Pixel");
    case WebcamShape::adaptive: return QStringLiteral("Adaptive");
    case WebcamShape::bubble: return QStringLiteral("Bubble");
    }
    return {};
}

QImage webcamShapePreview(WebcamShape shape, int side, qreal devicePixelRatio) {
    const double aspect = WebcamShapes::fixedWidthFactor(shape).value_or(1.0);
    // The longer edge takes the whole side: with a side of 32, a factor of 2 gives 32 by 16 and a
    // factor of 0.5 gives 16 by 32. A shape without a fixed factor is drawn square.
    const double width = aspect >= 1 ? side : side * aspect;
    const double height = aspect >= 1 ? side / aspect : side;
    // The image is sized in device pixels, 48 for a side of 32 at a ratio of 1.5, while `area`
    // stays in points and the painter's scale bridges the two.
    const int pixels = int(std::lround(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF area((side - width) / 2, (side - height) / 2, width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(devicePixelRatio, devicePixelRatio);
    // Asked for in device pixels, so the outline is made at its final resolution and not stretched
    // when drawn.
    const auto mask =
        WebcamShapeMasks::shared().mask(shape, width * devicePixelRatio, height * devicePixelRatio, kPreviewPlacementX,
                                        kPreviewPlacementY, kPreviewPhase);
    if (mask) {
        QImage filled(mask->size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::transparent);
        {
            // This painter has to be gone before setAlphaChannel(), which Qt refuses on an image
            // that is still being painted on; hence the inner scope.
            QPainter fill(&filled);
            fill.fillRect(filled.rect(), previewGradient(QRectF(filled.rect())));
        }
        // The gradient is opaque up to here; the mask becomes its alpha and cuts the shape out.
        filled.setAlphaChannel(*mask);
        // With the ratio set, drawImage() takes the image at its size in points, which cancels the
        // painter's scale.
        filled.setDevicePixelRatio(devicePixelRatio);
        painter.drawImage(area.topLeft(), filled);
    } else {
        // Without a mask the shape is a rounded rectangle, its radius a fraction of the shorter
        // edge: 0.5 on a square gives a circle.
        const double radius = WebcamShapes::roundness(shape) * std::min(width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(previewGradient(area));
        painter.drawRoundedRect(area, radius, radius);
    }
    painter.end();
    // Set only after painting: a painter opened on an image that already had the ratio would apply
    // it itself, on top of the scale() above.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

WebcamShapeTile::WebcamShapeTile(WebcamShape shape, QWidget* parent) : QAbstractButton(parent), m_shape(shape) {
    // The button's text is the one source of the label: sizeHint() measures it, paintEvent() draws
    // it and the accessible name repeats it.
    setText(webcamShapePickerLabel(shape));
    setAccessibleName(text());
    setFocusPolicy(Qt::TabFocus);
}

// The picker's refresh() calls this on every tile, so the early return keeps the unchanged ones
// from repainting.
void WebcamShapeTile::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

QSize WebcamShapeTile::sizeHint() const {
    const QFontMetrics metrics(caption2(font()));
    // At least as wide as the plate, and wider where the label needs it. The height is 40 + 4 plus
    // one line of the caption font.
    return {std::max(plate.width(), metrics.horizontalAdvance(text())), plate.height() + labelGap + metrics.height()};
}

void WebcamShapeTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    // Centred across whatever width the layout gives, but held to the top so that the label's
    // place below it is fixed.
    const QRectF plateRect((width() - plate.width()) / 2.0, 0, plate.width(), plate.height());
    QColor fill = primary;
    // A faint wash of the text colour, so the plate stands out on light and dark palettes alike.
    fill.setAlphaF(m_selected ? 0.10f : 0.04f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(plateRect, kPlateRadius, kPlateRadius);
    if (m_selected) {
        // Stroked inside the plate's edge, so the ring never changes the tile's size.
        const double inset = kRingWidth / 2;
        painter.setPen(QPen(palette().color(QPalette::Highlight), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen of 2 is centred on its path, so an inset of 1 with radius 7 puts the ring's outer
        // edge on the plate's own radius of 8.
        painter.drawRoundedRect(plateRect.adjusted(inset, inset, -inset, -inset), kPlateRadius - inset,
                                kPlateRadius - inset);
    }
    // Rendered at each paint with the current ratio, so a tile moved to another screen is drawn at
    // that screen's resolution.
    const QImage preview = webcamShapePreview(m_shape, previewSide, devicePixelRatioF());
    painter.drawImage(QPointF(plateRect.center().x() - previewSide / 2.0, plateRect.center().y() - previewSide / 2.0),
                      preview);
    QColor labelColor = m_selected ? primary : palette().color(QPalette::PlaceholderText);
    painter.setPen(labelColor);
    painter.setFont(caption2(font()));
    painter.drawText(QRectF(0, plate.height() + labelGap, width(), height() - plate.height() - labelGap),
                     Qt::AlignHCenter | Qt::AlignTop, text());
}

WebcamShapePicker::WebcamShapePicker(std::function<WebcamShape()> selection, std::function<void(WebcamShape)> choose,
                                     QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_choose(std::move(choose)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, kGridMargin, 0, kGridMargin);
    grid->setHorizontalSpacing(kColumnSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    for (const auto& entry : EnumTexts<WebcamShape>::table) {
        // The enum's value is both the slot in `m_tiles` and the place in the grid, so the values
        // must stay within 0 to 11. Value 5 lands in row 1, column 1, whatever its position in the
        // table.
        const auto index = size_t(entry.value);
        auto* tile = m_tiles[index] = new WebcamShapeTile(entry.value, this);
        // The shape is captured by value because `entry` ends with the loop.
        connect(tile, &QAbstractButton::clicked, this, [this, shape = entry.value] { m_choose(shape); });
        grid->addWidget(tile, int(index) / kColumns, int(index) % kColumns, Qt::AlignCenter);
    }
    for (int column = 0; column < kColumns; ++column) {
        // Equal stretch shares spare width evenly among the columns.
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }
    refresh();
}

void WebcamShapePicker::refresh() {
    // Read once, so all tiles are compared with the same value.
    const WebcamShape selected = m_selection();
    for (WebcamShapeTile* tile : m_tiles)
        tile->setSelected(tile->shape() == selected);
}

// The presets ascend and the comparison is strict, so the earlier one survives a tie. For 0.30 the
// distances to 0.26 and 0.36 are 0.04 and 0.06, giving 0.26; sizes beyond the ends give 0.18 or
// 0.48.
double WebcamSizePicker::nearestPreset(double size) {
    double best = presets[0].size;
    for (const Preset& preset : presets)
        if (std::abs(preset.size - size) < std::abs(best - size))
            best = preset.size;
    return best;
}

WebcamSizePicker::WebcamSizePicker(std::function<double()> size, std::function<void(double)> setSize,
                                   QWidget* parent)
    : QWidget(parent), m_size(std::move(size)) {
    std::vector<std::string> labels;
    for (const Preset& preset : presets)
        labels.emplace_back(preset.label);
    m_segments = new SegmentedPicker("Size", labels, this);
    // Segments are made in the order of `presets`, so a segment's index is also its preset's.
    m_segments->onChoose = [setSize = std::move(setSize)](int index) { setSize(presets[size_t(index)].size); };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labelledRow("Size", m_segments, this));
    refresh();
}

void WebcamSizePicker::refresh() {
    const double shown = nearestPreset(m_size());
    // The exact comparison works because nearestPreset() returns one of these very values, not a
    // computed one.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].size == shown)
            m_segments->setChosen(int(i));
}

// The border is tested first, so a bubble with a border shows as 2 whether or not its shadow is
// set.
int WebcamStylePicker::styleIndex(const WebcamBubble& bubble) {
    return bubble.hasBorder ? 2 : bubble.hasShadow ? 1 : 0;
}

// Index 0 clears both flags, 1 sets the shadow alone and 2 sets both, so styleIndex() of the
// result gives the index back.
WebcamBubble WebcamStylePicker::withStyleIndex(WebcamBubble bubble, int index) {
    bubble.hasBorder = index == 2;
    bubble.hasShadow = index > 0;
    return bubble;
}

WebcamStylePicker::WebcamStylePicker(std::function<WebcamBubble()> bubble,
                                     std::function<void(const WebcamBubble&)> setBubble, QWidget* parent)
    : QWidget(parent), m_bubble(std::move(bubble)) {
    m_segments = new SegmentedPicker("Style", {"None", "Shadow", "Border"}, this);
    // The bubble is read again at the time of the choice, so changes made to its other fields
    // since the last refresh are kept.
    m_segments->onChoose = [this, setBubble = std::move(setBubble)](int index) {
        setBubble(withStyleIndex(m_bubble(), index));
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labelledRow("Style", m_segments, this));
    refresh();
}

void WebcamStylePicker::refresh() {
    m_segments->setChosen(styleIndex(m_bubble()));
}

}  // namespace mirovan
