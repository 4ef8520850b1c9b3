/*
 * Shows and edits the caption style that all captions of the project share. Each control hands the
 * editor a small function that changes one aspect of the style, so the other settings stay as they
 * are. refresh goes the other way and sets every control from the stored style. The position
 * buttons are matched to their presets by index, so both must keep the same order.
 */
#include "editor/inspector/CaptionStyleSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "editor/inspector/CaptionLookTile.h"
#include "ui/InspectorStyle.h"
#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

CaptionStyleSection::CaptionStyleSection(EditorModel& editor, QWidget* parent)
    : InspectorPart(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Caption Style", this);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const CaptionLook looks[] = {CaptionLook::box, CaptionLook::light, CaptionLook::outline, CaptionLook::shadow,
                                 CaptionLook::karaoke};
    for (CaptionLook look : looks) {
        auto* tile = new CaptionLookTile(look, section);
        connect(tile, &QAbstractButton::clicked, this, [this, look] {
            m_editor.captions().editCaptionStyle(std::nullopt, [look](CaptionStyle& s) { s.look = look; });
        });
        // The tile count before the push is the column, which puts the five looks side by side in
        // columns 0 to 4 of one row.
        grid->addWidget(tile, 0, int(m_tiles.size()));
        m_tiles.push_back(tile);
    }
    section->addRow(grid);

    m_animation = new QComboBox(section);
    m_animation->setAccessibleName(QStringLiteral("Animation"));
    const std::pair<CaptionAnimation, const char*> animations[] = {{CaptionAnimation::none, "None"},
                                                                   {CaptionAnimation::fade, "Fade"},
                                                                   {CaptionAnimation::pop, "Pop"},
                                                                   {CaptionAnimation::rise, "Rise"},
                                                                   {CaptionAnimation::words, "Word by Word"}};
    // The enum value travels as the item's data, so the order of the list can change without
    // touching the handler or refresh.
    for (const auto& [value, name] : animations)
        m_animation->addItem(QString::fromUtf8(name), int(value));
    // activated comes from the user's choice alone, so setting the index in refresh does not write
    // an edit and needs no signal blocker.
    connect(m_animation, &QComboBox::activated, this, [this](int index) {
        const auto animation = CaptionAnimation(m_animation->itemData(index).toInt());
        m_editor.captions().editCaptionStyle(std::nullopt, [animation](CaptionStyle& s) { s.animation = animation; });
    });
    section->addRow("Animation", m_animation);

    m_size = new ValueSlider(CaptionStyle::kSmallestSize, CaptionStyle::kLargestSize, section);
    m_size->setAccessibleName(QStringLiteral("Size"));
    m_size->onChange = [this](double size) {
        // The slider passes a fixed key with each change, unlike the other controls here, which
        // pass none.
        m_editor.captions().editCaptionStyle(std::string("caption-size"), [size](CaptionStyle& s) { s.size = size; });
    };
    section->addRow("Size", m_size);

    auto* positions = new QHBoxLayout;
    positions->setSpacing(4);
    for (const Preset& preset : kPositions) {
        auto* button = new QPushButton(QString::fromUtf8(preset.title), section);
        narrowToTitle(button);
        // Copied out so that the callback holds the number itself and not a reference to the
        // loop's preset.
        const double position = preset.position;
        connect(button, &QPushButton::clicked, this, [this, position] {
            m_editor.captions().editCaptionStyle(std::nullopt, [position](CaptionStyle& s) {
                s.position = position;
                // A caption dragged sideways would otherwise keep its offset, and the button would
                // not light up, since refresh asks for exactly 0.5 here.
                s.horizontal = 0.5;
            });
            // Moves the tint to the clicked button at once, without waiting for the inspector's
            // next refresh.
            refresh();
        });
        positions->addWidget(button);
        m_positions.push_back(button);
    }
    auto* positionRow = new QWidget(section);
    positionRow->setLayout(positions);
    section->addRow("Position", positionRow);

    m_uppercase = new QCheckBox(QStringLiteral("All Caps"), section);
    connect(m_uppercase, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.captions().editCaptionStyle(std::nullopt, [on](CaptionStyle& s) { s.uppercase = on; });
    });
    section->addRow(m_uppercase);
    section->setFooter("Applies to every caption. Drag a caption in the preview to put it anywhere. It snaps to the "
                       "center. Double-click it to change the words.");
    layout->addWidget(section);
}

void CaptionStyleSection::refresh() {
    const CaptionStyle& style = m_editor.edits().captionStyle;
    for (CaptionLookTile* tile : m_tiles)
        tile->setSelected(tile->look() == style.look);
    // An animation that is not in the list gives index -1, which leaves the box with nothing
    // chosen.
    m_animation->setCurrentIndex(m_animation->findData(int(style.animation)));
    m_size->setValue(style.size);
    for (size_t i = 0; i < m_positions.size(); ++i)
        setTinted(m_positions[i], std::fabs(style.position - kPositions[i].position) <= 0.01 && style.horizontal == 0.5);
    const QSignalBlocker quiet(m_uppercase);
    m_uppercase->setChecked(style.uppercase);
}

}  // namespace mirovan
