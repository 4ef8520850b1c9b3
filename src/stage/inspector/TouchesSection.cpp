#include "stage/inspector/TouchesSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ColorPickerPopover.h"

namespace mirovan {
namespace {

QColor qColorOf(const RGBAColor& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }

QIcon swatchIcon(const RGBAColor& color, bool chosen) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(chosen ? QColor(10, 132, 255) : QColor(128, 128, 128), chosen ? 2 : 1));
    painter.setBrush(qColorOf(color));
    painter.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    return QIcon(pixmap);
}

}  // namespace

const std::array<RGBAColor, 5> TouchesSection::kPresets{{
    {1, 1, 1, 1},
    {0, 0, 0, 1},
    {0.2, 0.5, 1, 1},
    {1, 0.55, 0.2, 1},
    {1, 0.35, 0.6, 1},
}};

TouchesSection::TouchesSection(AppearanceSettings& settings, QWidget* parent) : LookSectionPart(settings, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Pointer & Touches", this);

    m_showTouches = new QCheckBox(QStringLiteral("Show Touches"), section);
    connect(m_showTouches, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& a) { a.showsTouches = on; }); });
    section->addRow(m_showTouches);

    m_touchRows = new QWidget(section);
    auto* rows = new QFormLayout(m_touchRows);
    rows->setContentsMargins(0, 0, 0, 0);
    m_style = new QComboBox(m_touchRows);
    m_style->addItem(QStringLiteral("Ring"), int(TouchStyle::ring));
    m_style->addItem(QStringLiteral("Soft"), int(TouchStyle::soft));
    m_style->addItem(QStringLiteral("Glow"), int(TouchStyle::glow));
    m_style->addItem(QStringLiteral("Dot"), int(TouchStyle::dot));
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const auto style = TouchStyle(m_style->itemData(index).toInt());
        change([style](Appearance& a) { a.touchStyle = style; });
    });
    rows->addRow(QStringLiteral("Style"), m_style);

    auto* colors = new QHBoxLayout;
    colors->setSpacing(4);
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        auto* swatch = new QToolButton(m_touchRows);
        swatch->setAutoRaise(true);
        swatch->setFocusPolicy(Qt::TabFocus);
        const RGBAColor color = kPresets[i];
        connect(swatch, &QToolButton::clicked, this, [this, color] { change([color](Appearance& a) { a.touchColor = color; }); });
        colors->addWidget(swatch);
        m_presets[i] = swatch;
    }
    m_customColor = new QToolButton(m_touchRows);
    m_customColor->setAutoRaise(true);
    m_customColor->setFocusPolicy(Qt::TabFocus);
    m_customColor->setToolTip(QStringLiteral("Custom Color"));
    connect(m_customColor, &QToolButton::clicked, this, [this] {
        auto* popover = new ColorPickerPopover([this] { return look().touchColor; },
                                               [this](const RGBAColor& c) { change([c](Appearance& a) { a.touchColor = c; }); },
                                               this);
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->showBelow(m_customColor);
    });
    colors->addWidget(m_customColor);
    colors->addStretch(1);
    rows->addRow(QStringLiteral("Color"), colors);

    m_adaptsColor = new QCheckBox(QStringLiteral("Adapt to Background"), m_touchRows);
    m_adaptsColor->setToolTip(QStringLiteral("Keeps touches visible by switching to black or white when they blend in"));
    connect(m_adaptsColor, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& a) { a.adaptsTouchColor = on; }); });
    rows->addRow(m_adaptsColor);
    m_smoothMotion = new QCheckBox(QStringLiteral("Smooth Motion"), m_touchRows);
    m_smoothMotion->setToolTip(
        QStringLiteral("The pointer glides after the mouse like in promo videos. Touches still land exactly."));
    connect(m_smoothMotion, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& a) { a.smoothsPointer = on; }); });
    rows->addRow(m_smoothMotion);
    section->addRow(m_touchRows);
    layout->addWidget(section);
    followLook();
}

void TouchesSection::refresh() {
    const Appearance& a = look();
    const QSignalBlocker b1(m_showTouches), b2(m_style), b3(m_adaptsColor), b4(m_smoothMotion);
    m_showTouches->setChecked(a.showsTouches);
    m_touchRows->setVisible(a.showsTouches);
    m_style->setCurrentIndex(m_style->findData(int(a.touchStyle)));
    bool presetChosen = false;
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        const bool chosen = a.touchColor == kPresets[i];
        presetChosen = presetChosen || chosen;
        m_presets[i]->setIcon(swatchIcon(kPresets[i], chosen));
    }
    m_customColor->setIcon(swatchIcon(a.touchColor, !presetChosen));
    m_adaptsColor->setChecked(a.adaptsTouchColor);
    m_smoothMotion->setChecked(a.smoothsPointer);
}

}  // namespace mirovan
