/*
 * Builds the form of webcam controls and ties it to the appearance settings in both directions. A
 * choice by the user goes out through m_settings.update, which edits the look in place; a change
 * of the look comes back through the observer and refresh(), which reads the widgets' values anew.
 * The look is the one source of truth, so refresh() can run again and again once the constructor
 * has made the widgets.
 */
#include "stage/window/StageCameraControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/ValueSlider.h"
#include "model/look/AppearanceSettings.h"
#include "ui/WebcamPickers.h"

namespace mirovan {

StageCameraControls::StageCameraControls(AppearanceSettings& settings, std::vector<CameraDevice> cameras,
                                         bool usesSizePresets, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_source = new QComboBox(this);
    m_source->setAccessibleName(QStringLiteral("Source"));
    // A camera's long name is cut short rather than widening the column it sits in.
    m_source->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_source->setMinimumContentsLength(8);
    m_source->addItem(QStringLiteral("Default"), QString());
    for (const CameraDevice& camera : cameras)
        m_source->addItem(QString::fromStdString(camera.name), QString::fromStdString(camera.uniqueID));
    // activated is sent for a user's choice and not for setCurrentIndex, so refresh() can move the
    // selection without writing to the look.
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        const std::string id = m_source->itemData(index).toString().toStdString();
        m_settings.update([&id](Appearance& look) { look.webcamDeviceID = id; });
    });
    form->addRow(QStringLiteral("Source"), m_source);

    auto* looks = new QWidget(this);
    auto* stack = new QVBoxLayout(looks);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    m_shape = new WebcamShapePicker([this] { return m_settings.value().webcam.shape; },
                                    [this](WebcamShape shape) {
                                        m_settings.update([shape](Appearance& look) { look.webcam.shape = shape; });
                                    },
                                    looks);
    // The style picker hands back a whole WebcamBubble, which replaces shape, size, mirroring and
    // shrinking together; the other webcam controls here write a single field.
    m_style = new WebcamStylePicker([this] { return m_settings.value().webcam; },
                                    [this](const WebcamBubble& bubble) {
                                        m_settings.update([&bubble](Appearance& look) { look.webcam = bubble; });
                                    },
                                    looks);
    stack->addWidget(m_shape);
    stack->addWidget(m_style);
    form->addRow(looks);

    const auto setSize = [this](double size) {
        m_settings.update([size](Appearance& look) { look.webcam.size = size; });
    };
    // The control that is not made keeps its null pointer from the header, and refresh() tests for
    // that.
    if (usesSizePresets) {
        m_sizePicker = new WebcamSizePicker([this] { return m_settings.value().webcam.size; }, setSize, this);
        form->addRow(m_sizePicker);
    } else {
        m_sizeSlider = new ValueSlider(minimumSize, maximumSize, this);
        m_sizeSlider->setAccessibleName(QStringLiteral("Size"));
        m_sizeSlider->onChange = setSize;
        form->addRow(QStringLiteral("Size"), m_sizeSlider);
    }

    m_mirror = new QCheckBox(QStringLiteral("Mirror"), this);
    connect(m_mirror, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.update([on](Appearance& look) { look.webcam.mirrors = on; }); });
    form->addRow(m_mirror);
    m_shrinks = new QCheckBox(QStringLiteral("Shrink During Zooms"), this);
    m_shrinks->setToolTip(
        QStringLiteral("Makes the camera smaller while you zoom in, so it covers less of the phone."));
    connect(m_shrinks, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.update([on](Appearance& look) { look.webcam.shrinksOnZoom = on; }); });
    form->addRow(m_shrinks);

    // Comes last: refresh() uses the source, shape, style and check box pointers without a null
    // test.
    m_watch = m_settings.observe([this](const Appearance&) { refresh(); });
    refresh();
}

// findData gives -1 for an id without a row, and setCurrentIndex(-1) clears the selection. The
// look keeps that id, since nothing is written here.
void StageCameraControls::refresh() {
    const Appearance& look = m_settings.value();
    // A camera that is not connected has no row: none is shown as chosen.
    m_source->setCurrentIndex(m_source->findData(QString::fromStdString(look.webcamDeviceID)));
    m_shape->refresh();
    m_style->refresh();
    if (m_sizePicker)
        m_sizePicker->refresh();
    if (m_sizeSlider)
        m_sizeSlider->setValue(look.webcam.size);
    // setChecked sends toggled when the value changes, which would write to the settings again
    // from inside their own change notice. The blockers hold the signals back until the function
    // ends.
    const QSignalBlocker quietMirror(m_mirror), quietShrinks(m_shrinks);
    m_mirror->setChecked(look.webcam.mirrors);
    m_shrinks->setChecked(look.webcam.shrinksOnZoom);
}

}  // namespace mirovan
