/*
 * Builds the Look tab's controls around one look holder, taken from the editor at construction and
 * shared with the child sections. A control in the Phone section changes its own field of the
 * current look and hands the result to the holder. `refresh` goes the other way and copies the
 * holder's look into those controls. The holder is kept by reference, so this section must not be
 * used after it is gone.
 */
#include "editor/inspector/EditorLookSection.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/model/EditorModel.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/LookPresetSection.h"
#include "stage/inspector/TouchesSection.h"
#include "ui/ValueSlider.h"

namespace mirovan {

EditorLookSection::EditorLookSection(EditorModel& editor, WallpaperProvider* wallpaper, QWidget* parent)
    : InspectorPart(parent), m_editor(editor), m_look(editor.look()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BackgroundSection(m_look, wallpaper, BackgroundSection::chooseImageFile, this));

    auto* phone = new InspectorSection("Phone", this);
    m_size = new ValueSlider(0.5, 0.95, phone);
    m_size->setAccessibleName(QStringLiteral("Size"));
    m_size->onChange = [this](double scale) {
        // Starts from the holder's current look, so the fields this slider does not own keep their
        // values.
        Appearance look = m_look.value();
        look.stagePhoneScale = scale;
        m_look.setValue(look);
    };
    phone->addRow("Size", m_size);
    m_shadow = new ValueSlider(0, 1, phone);
    m_shadow->setAccessibleName(QStringLiteral("Shadow"));
    m_shadow->onChange = [this](double intensity) {
        Appearance look = m_look.value();
        look.shadowIntensity = intensity;
        m_look.setValue(look);
    };
    phone->addRow("Shadow", m_shadow);
    m_cutout = new QCheckBox(QStringLiteral("Camera Cutout"), phone);
    connect(m_cutout, &QCheckBox::toggled, this, [this](bool shows) {
        Appearance look = m_look.value();
        look.showsFrontCamera = shows;
        m_look.setValue(look);
    });
    phone->addRow(m_cutout);
    m_center = new QPushButton(QStringLiteral("Center Phone"), phone);
    connect(m_center, &QPushButton::clicked, this,
            [this] { m_look.update([](Appearance& look) { look.stagePhoneOffset = {0, 0}; }); });
    phone->addRow(m_center);
    layout->addWidget(phone);

    // This reading fixes the flag handed to the frame style section; `refresh` reads the
    // recording's meta again to decide visibility.
    const bool isIPhone = editor.content().meta.isIPhone;
    m_frameStyle = new FrameStyleSection(m_look, !isIPhone, this);
    layout->addWidget(m_frameStyle);
    layout->addWidget(new TouchesSection(m_look, this));
    layout->addWidget(new LookPresetSection(m_look, LookPresetSection::chooseLookToSave,
                                            LookPresetSection::chooseLookToApply, this));
}

bool EditorLookSection::showsFrameStyle(bool isIPhone, const FrameSelection& frame) {
    return isIPhone || frame.kind == FrameSelection::Kind::generic;
}

void EditorLookSection::refresh() {
    const Appearance& look = m_look.value();
    m_size->setValue(look.stagePhoneScale);
    m_shadow->setValue(look.shadowIntensity);
    {
        // `setChecked` emits `toggled` when the state changes, and the handler would then write
        // the look in the middle of a refresh. The blocker ends with this scope.
        const QSignalBlocker quiet(m_cutout);
        m_cutout->setChecked(look.showsFrontCamera);
    }
    // At {0, 0}, the offset a click writes, the button has nothing to do and is disabled.
    m_center->setEnabled(look.stagePhoneOffset.x != 0 || look.stagePhoneOffset.y != 0);
    // The frame selection is part of the look and can change while this section stays, so
    // visibility is decided on each refresh.
    m_frameStyle->setVisible(showsFrameStyle(m_editor.content().meta.isIPhone, look.frameSelection));
}

}  // namespace mirovan
