#include "editor/inspector/EditorLookSection.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"

namespace mirovan {

EditorLookSection::EditorLookSection(EditorModel& editor, QWidget* parent) : InspectorPart(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* phone = new InspectorSection("Phone", this);
    // The holder is replaced after an undo brings another look, so it is looked up on
    // every change.
    m_size = new ValueSlider(0.5, 0.95, phone);
    m_size->setAccessibleName(QStringLiteral("Size"));
    m_size->onChange = [this](double scale) {
        Appearance look = m_editor.look().value();
        look.stagePhoneScale = scale;
        m_editor.look().setValue(look);
    };
    phone->addRow("Size", m_size);
    m_shadow = new ValueSlider(0, 1, phone);
    m_shadow->setAccessibleName(QStringLiteral("Shadow"));
    m_shadow->onChange = [this](double intensity) {
        Appearance look = m_editor.look().value();
        look.shadowIntensity = intensity;
        m_editor.look().setValue(look);
    };
    phone->addRow("Shadow", m_shadow);
    m_cutout = new QCheckBox(QStringLiteral("Camera Cutout"), phone);
    connect(m_cutout, &QCheckBox::toggled, this, [this](bool shows) {
        Appearance look = m_editor.look().value();
        look.showsFrontCamera = shows;
        m_editor.look().setValue(look);
    });
    phone->addRow(m_cutout);
    m_center = new QPushButton(QStringLiteral("Center Phone"), phone);
    connect(m_center, &QPushButton::clicked, this,
            [this] { m_editor.look().update([](Appearance& look) { look.stagePhoneOffset = {0, 0}; }); });
    phone->addRow(m_center);
    layout->addWidget(phone);
}

void EditorLookSection::refresh() {
    const Appearance& look = m_editor.look().value();
    m_size->setValue(look.stagePhoneScale);
    m_shadow->setValue(look.shadowIntensity);
    {
        const QSignalBlocker quiet(m_cutout);
        m_cutout->setChecked(look.showsFrontCamera);
    }
    m_center->setEnabled(look.stagePhoneOffset.x != 0 || look.stagePhoneOffset.y != 0);
}

}  // namespace mirovan
