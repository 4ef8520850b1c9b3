/*
 * Edits how touches and the pointer are drawn: visibility, style, colour, adapting to the
 * background and smooth motion. Each control writes its one field of the look through change(),
 * and refresh() sets the controls from the look again. The rows below the first switch share one
 * container, so they appear and disappear together.
 */
#include "stage/inspector/TouchesSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "stage/inspector/ColorSwatchRow.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {
// Red, green, blue and opacity, each from 0 to 1; every preset is fully opaque. preset() addresses
// the swatches by index, so reordering these affects its callers.
const std::array<RGBAColor, 5> TouchesSection::kPresets{{
    {1, 1, 1, 1},
    {0, 0, 0, 1},
    {0.2, 0.5, 1, 1},
    {1, 0.55, 0.2, 1},
    {1, 0.35, 0.6, 1},
}};

TouchesSection::TouchesSection(AppearanceSettings& settings, QWidget* parent) : LookSectionPart(settings, parent) {
    auto* section = hostSection(this, "Pointer & Touches");

    m_showTouches = new QCheckBox(QStringLiteral("Show Touches"), section);
    // The new state is captured by value, so the edit doesn't depend on the checkbox.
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
    // Reads the style from the item's data, not from its position, so entries can be reordered
    // without changing what is stored.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const auto style = TouchStyle(m_style->itemData(index).toInt());
        change([style](Appearance& a) { a.touchStyle = style; });
    });
    rows->addRow(QStringLiteral("Style"), m_style);

    // The swatch row keeps no link to a single colour: it gets one function that reads the look's
    // current colour and one that stores a picked colour.
    m_color = new ColorSwatchRow(
        std::vector<RGBAColor>(kPresets.begin(), kPresets.end()), [this] { return look().touchColor; },
        [this](const RGBAColor& c) { change([c](Appearance& a) { a.touchColor = c; }); }, m_touchRows);
    rows->addRow(QStringLiteral("Color"), m_color);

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
    followLook();
}

QAbstractButton* TouchesSection::preset(std::size_t index) const { return m_color->preset(index); }

void TouchesSection::refresh() {
    const Appearance& a = look();
    // The setters below would otherwise emit toggled for the checkboxes and send the values just
    // read back into the look.
    const QSignalBlocker b1(m_showTouches), b2(m_style), b3(m_adaptsColor), b4(m_smoothMotion);
    m_showTouches->setChecked(a.showsTouches);
    // Hiding the container leaves the hidden fields as they are, so the style and colour return
    // unchanged when touches are shown again.
    m_touchRows->setVisible(a.showsTouches);
    m_style->setCurrentIndex(m_style->findData(int(a.touchStyle)));
    // Takes no argument because the row fetches the colour through the reader it was given in the
    // constructor.
    m_color->refresh();
    m_adaptsColor->setChecked(a.adaptsTouchColor);
    m_smoothMotion->setChecked(a.smoothsPointer);
}

}  // namespace mirovan
