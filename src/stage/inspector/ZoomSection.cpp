/*
 * Builds the inspector rows that edit the zoom part of the look and keeps them in step with it. An
 * edit goes from a control's handler through change() into the Appearance; values come back
 * through refresh(), which reads look() and sets the controls. The combo boxes carry enum values
 * as item data, so both directions translate by that data and not by an item's position.
 */
#include "stage/inspector/ZoomSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "ui/ValueSlider.h"
#include "stage/inspector/SectionHost.h"
#include "stage/inspector/ZoomHint.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// Stays above 1 because StageModel::perform counts a zoom above 1 as zoomed in: with a depth of 1
// its toggle would go from 1 to 1.
constexpr double kLeastDepth = 1.3;
constexpr double kMostDepth = 3.0;

// The parent must not be null: its palette gives the icon's colour and its pixel ratio the
// resolution of the pixmap.
QLabel* symbolLabel(const char* symbol, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, 14, parent->palette().color(QPalette::WindowText), parent->devicePixelRatioF()));
    return label;
}

}  // namespace

ZoomSection::ZoomSection(AppearanceSettings& settings, QWidget* parent) : LookSectionPart(settings, parent) {
    auto* section = hostSection(this, "Zoom");

    m_depth = new ValueSlider(kLeastDepth, kMostDepth, section);
    m_depth->setAccessibleName(QStringLiteral("Depth"));
    m_depth->onChange = [this](double depth) { change([depth](Appearance& a) { a.zoomDepth = depth; }); };
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(symbolLabel("minus.magnifyingglass", section));
    depthRow->addWidget(m_depth, 1);
    depthRow->addWidget(symbolLabel("plus.magnifyingglass", section));
    // The row is given a widget, so the layout is wrapped in one, which also takes ownership of
    // it.
    auto* depthHolder = new QWidget(section);
    depthHolder->setLayout(depthRow);
    depthRow->setContentsMargins(0, 0, 0, 0);
    section->addRow("Depth", depthHolder);

    m_feel = new QComboBox(section);
    m_feel->addItem(QStringLiteral("Smooth"), int(CameraFeel::cinematic));
    m_feel->addItem(QStringLiteral("Balanced"), int(CameraFeel::balanced));
    m_feel->addItem(QStringLiteral("Snappy"), int(CameraFeel::snappy));
    m_feel->setToolTip(QStringLiteral("How softly the view moves when zooming, panning and switching shots"));
    // Qt emits activated only for a choice by the user, so setting the index in refresh() does not
    // write to the look.
    connect(m_feel, &QComboBox::activated, this, [this](int index) {
        const auto feel = CameraFeel(m_feel->itemData(index).toInt());
        change([feel](Appearance& a) { a.cameraFeel = feel; });
    });
    section->addRow("Feel", m_feel);

    m_framing = new QComboBox(section);
    m_framing->addItem(QStringLiteral("Smart"), int(ZoomAim::smart));
    m_framing->addItem(QStringLiteral("Pointer"), int(ZoomAim::pointer));
    m_framing->setToolTip(QStringLiteral("Smart frames the zoom so targets near the phone's edges stay in view. "
                                         "Pointer zooms straight into the spot under the pointer."));
    connect(m_framing, &QComboBox::activated, this, [this](int index) {
        const auto aim = ZoomAim(m_framing->itemData(index).toInt());
        change([aim](Appearance& a) { a.zoomAim = aim; });
    });
    section->addRow("Framing", m_framing);

    m_zoomsOnTaps = new QCheckBox(QStringLiteral("Zoom In on Taps"), section);
    m_zoomsOnTaps->setToolTip(QStringLiteral("Zooms toward each tap and eases back out after a pause, live. "
                                             "Recordings get the same zooms automatically in the editor."));
    connect(m_zoomsOnTaps, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& a) { a.liveAutoZoom = on; }); });
    section->addRow(m_zoomsOnTaps);

    // A touchpad's two-finger double-tap reaches no program here, so only the pinch is named.
    const std::pair<const char*, const char*> hints[] = {
        {"Pinch", "Zoom in or out"},
        {"Hold Z", "Zoom while held"},
        {"Press Z", "Zoom in or out"},
        {"Shift+Z", "Same as Z, but the view holds still and ignores the mouse"},
    };
    section->footerArea()->setSpacing(4);
    for (const auto& [keys, action] : hints)
        section->footerArea()->addWidget(new ZoomHint(keys, action, section));
    // Comes last because refresh() uses all four controls made above.
    followLook();
}

void ZoomSection::refresh() {
    const Appearance& a = look();
    // setChecked emits toggled when the state changes; unblocked, its handler would write to the
    // look while refresh() is reading from it.
    const QSignalBlocker b1(m_feel), b2(m_framing), b3(m_zoomsOnTaps);
    m_depth->setValue(a.zoomDepth);
    // findData gives -1 for a value that has no item, which leaves the box without a selection.
    m_feel->setCurrentIndex(m_feel->findData(int(a.cameraFeel)));
    m_framing->setCurrentIndex(m_framing->findData(int(a.zoomAim)));
    m_zoomsOnTaps->setChecked(a.liveAutoZoom);
}

}  // namespace mirovan
