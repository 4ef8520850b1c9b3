/*
 * Builds the export dialog and keeps it in step with the chosen settings, the exporter's state and
 * the editor's edits. The presets and pickers hand new settings to setSettings(), which stores
 * them and calls refresh(); changes in the exporter or the edits end in the same refresh(). It
 * sets the controls from the current state, then arrangeFooter() places the info line and
 * fitHeight() sizes the window, in that order because the height depends on the footer's rows. The
 * export itself is run through the callbacks and the exporter in Services.
 */
#include "editor/export/ExportSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/export/ExportStatusView.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ExportPresets.h"
#include "editor/timeline/ObserveModel.h"
#include "media/project/ProjectExporter.h"
#include "model/mask/MaskTrack.h"
#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// Adds the titles in the order of the array, so a row's index is also the value's index; the
// handlers below and indexOf() depend on that.
template <class Value, std::size_t N>
QComboBox* picker(const std::array<Value, N>& values, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (Value value : values)
        box->addItem(QString::fromStdString(title(value)));
    return box;
}

// A value that is not in the array gives N, one past the last valid index.
template <class Value, std::size_t N>
int indexOf(const std::array<Value, N>& values, Value value) {
    return int(std::find(values.begin(), values.end(), value) - values.begin());
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

ExportSheet::ExportSheet(Services services, ExportSettings settings, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_settings(settings) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Export Video"));
    // As wide whatever it shows; as tall as its content (fitHeight).
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Holds what is disabled together during an export: the presets, pickers, warning and status
    // view.
    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(20, 16, 20, 12);
    form->setSpacing(12);
    auto* header = new QLabel(QStringLiteral("Export Video"), m_form);
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    header->setFont(headerFont);
    form->addWidget(header);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_presets = new QButtonGroup(this);
    m_presets->setExclusive(true);
    for (std::size_t i = 0; i < kExportPresets.size(); ++i) {
        auto* segment = new QPushButton(QString::fromStdString(title(kExportPresets[i])), m_form);
        segment->setCheckable(true);
        segment->setAccessibleName(QStringLiteral("Quality"));
        // The button's id is its index in kExportPresets; the click handler and refresh() both
        // look presets up by it.
        m_presets->addButton(segment, int(i));
        segments->addWidget(segment);
    }
    connect(m_presets, &QButtonGroup::idClicked, this,
            [this](int id) { setSettings(applied(kExportPresets[std::size_t(id)], m_settings)); });
    form->addLayout(segments);

    auto* pickers = new QFormLayout;
    m_resolution = picker(kRecordingResolutions, m_form);
    m_frameRate = picker(kRecordingFrameRates, m_form);
    m_format = picker(kRecordingFormats, m_form);
    pickers->addRow(QStringLiteral("Resolution"), m_resolution);
    pickers->addRow(QStringLiteral("Frame Rate"), m_frameRate);
    pickers->addRow(QStringLiteral("Format"), m_format);
    // activated is sent when the user picks a row, not when refresh() calls setCurrentIndex(), so
    // updating the pickers doesn't lead back into setSettings().
    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        ExportSettings next = m_settings;
        next.resolution = kRecordingResolutions[std::size_t(index)];
        setSettings(next);
    });
    connect(m_frameRate, &QComboBox::activated, this, [this](int index) {
        ExportSettings next = m_settings;
        next.frameRate = kRecordingFrameRates[std::size_t(index)];
        setSettings(next);
    });
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        ExportSettings next = m_settings;
        next.format = kRecordingFormats[std::size_t(index)];
        setSettings(next);
    });
    form->addLayout(pickers);

    m_warningSection = new QWidget(m_form);
    auto* warningRow = new QHBoxLayout(m_warningSection);
    warningRow->setContentsMargins(0, 0, 0, 0);
    auto* warningIcon = new QLabel(m_warningSection);
    warningIcon->setPixmap(symbolPixmap("exclamationmark.triangle.fill", 16, QColor(255, 204, 0)));
    warningRow->addWidget(warningIcon, 0, Qt::AlignTop);
    m_warning = new QLabel(m_warningSection);
    // The warning can contain mask labels, so it is kept as plain text: a "<" in a label is shown
    // rather than read as markup.
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    warningRow->addWidget(m_warning, 1);
    form->addWidget(m_warningSection);

    m_status = new ExportStatusView(m_services.exporter, m_services.main, m_services.background, m_form);
    form->addWidget(m_status);
    column->addWidget(m_form);
    column->addWidget(divider(this));

    // The footer is a column with the button row inside it, which gives the info line two possible
    // places: at the front of the row, or above it.
    m_footer = new QVBoxLayout;
    m_footer->setContentsMargins(20, 14, 20, 14);
    m_footer->setSpacing(10);
    m_footerRow = new QHBoxLayout;
    m_footerRow->setSpacing(8);
    auto* footer = m_footerRow;
    m_info = new QLabel(this);
    m_info->setTextFormat(Qt::PlainText);
    m_info->setForegroundRole(QPalette::PlaceholderText);
    footer->addWidget(m_info);
    footer->addStretch();
    // A child of the sheet and not of m_form, so it stays usable while the form is disabled.
    m_cancel = new QPushButton(QStringLiteral("Cancel Export"), this);
    // Push buttons in a dialog are auto-default, which lets Enter press them. This is off here and
    // on Close, so Enter presses neither.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelExport(); });
    footer->addWidget(m_cancel);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, [this] { closeSheet(); });
    footer->addWidget(m_close);
    m_export = new QPushButton(QStringLiteral("Export"), this);
    setProminent(m_export);
    connect(m_export, &QPushButton::clicked, this, [this] { startExport(); });
    footer->addWidget(m_export);
    m_footer->addLayout(m_footerRow);
    column->addLayout(m_footer);

    m_observers.push_back(m_services.exporter.observeState([this](const ProjectExporter::State&) { refresh(); }));
    // The info line and the mask warning are both worked out from the edits, so they have to
    // follow each revision.
    m_observers.push_back(observeModel(m_services.editor.editsRevision(), [this](int) { refresh(); }));
    refresh();
}

// Null for an index without a preset. The cast holds because the constructor puts only
// QPushButtons in the group.
QPushButton* ExportSheet::presetButton(int index) const {
    return static_cast<QPushButton*>(m_presets->button(index));
}

bool ExportSheet::isBusy() const { return m_services.exporter.state().isBusy(); }

void ExportSheet::setSettings(const ExportSettings& settings) {
    m_settings = settings;
    refresh();
}

// When the editor has no export size for the resolution, `size` stays empty and the estimate is
// made without it.
QString ExportSheet::infoLine() const {
    const EditorModel& editor = m_services.editor;
    std::optional<PixelDimensions> size;
    if (const auto pixels = editor.exportSize(m_settings.resolution))
        size = PixelDimensions{int(pixels->width), int(pixels->height)};
    const double duration = editor.outputDuration();
    return QString::fromStdString(exportInfoLine(exportEstimate(size, m_settings, duration), duration));
}

QString ExportSheet::maskWarningText() const {
    const auto missing = m_services.editor.masks().masksMissingTrackingData();
    if (missing.empty())
        return {};
    const auto labels = MaskTrack::uniqueLabels(m_services.editor.edits().masks);
    std::vector<std::string> names;
    for (const MaskRegion& mask : missing)
        if (auto label = labels.find(mask.id); label != labels.end())
            names.push_back(label->second);
    // The count is passed apart from the names because a mask without a label adds no name: with
    // three masks missing data and one of them unlabelled, this passes two names and a count of 3.
    return QString::fromStdString(maskWarning(names, missing.size()));
}

// Can be called at any time after construction, as it reads everything afresh and keeps nothing
// from the last call.
void ExportSheet::refresh() {
    const bool busy = isBusy();
    m_form->setEnabled(!busy);
    // The group is exclusive, so checking this button unchecks the others. The matched preset must
    // be in kExportPresets, or there is no button with that id.
    m_presets->button(indexOf(kExportPresets, matchingPreset(m_settings)))->setChecked(true);
    m_resolution->setCurrentIndex(indexOf(kRecordingResolutions, m_settings.resolution));
    m_frameRate->setCurrentIndex(indexOf(kRecordingFrameRates, m_settings.frameRate));
    m_format->setCurrentIndex(indexOf(kRecordingFormats, m_settings.format));
    const QString warning = maskWarningText();
    m_warning->setText(warning);
    m_warningSection->setVisible(!warning.isEmpty());
    // The status view also sets its own visibility from the state. Doing it here too means the
    // height measured below includes or omits it correctly, whichever observer runs first.
    m_status->setVisible(m_services.exporter.state().kind != ProjectExporter::State::Kind::idle);
    m_info->setText(infoLine());
    m_cancel->setVisible(busy);
    m_close->setVisible(!busy);
    m_export->setVisible(!busy);
    arrangeFooter();
}

// Needs the buttons' visibility already set by refresh(), since hidden buttons take no room. With
// margins of 20 the room is 460 - 40 = 420. An info line of 200 and two buttons of 80 need 200 +
// 88 + 88, and 8 more for the last gap, 384 in all: one row. An info line of 240 needs 424 and
// goes above.
void ExportSheet::arrangeFooter() {
    const QMargins margins = m_footer->contentsMargins();
    const int room = kWidth - margins.left() - margins.right();
    int needed = m_info->sizeHint().width();
    for (const QPushButton* button : {m_cancel, m_close, m_export})
        if (!button->isHidden())
            needed += m_footerRow->spacing() + button->sizeHint().width();
    // One row when the info line and the buttons fit side by side, else the info line
    // above the buttons, which keep to the trailing edge.
    const bool oneRow = needed + m_footerRow->spacing() <= room;
    // The layout itself records where the info line is: indexOf() gives -1 when it isn't in the
    // row. Widgets are moved only when the answer changes. Removing from both layouts is fine, as
    // the one that doesn't hold the label is left as it was.
    if (oneRow != (m_footerRow->indexOf(m_info) == 0)) {
        m_footer->removeWidget(m_info);
        m_footerRow->removeWidget(m_info);
        if (oneRow)
            m_footerRow->insertWidget(0, m_info);
        else
            m_footer->insertWidget(0, m_info);
    }
    fitHeight();
}

// The wrapped warning makes the height depend on the width, so it is asked for at kWidth where the
// layout supports that. The layout is invalidated first, or it could answer from sizes cached
// before the last change. A fixed height lets the window shrink again as well as grow.
void ExportSheet::fitHeight() {
    QLayout* column = layout();
    column->invalidate();
    column->activate();
    setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(kWidth) : column->sizeHint().height());
}

// A new font or style changes the size hints that the footer's arrangement and the sheet's height
// were worked out from.
void ExportSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        arrangeFooter();
}

bool ExportSheet::showsFooterInOneRow() const { return m_footerRow->indexOf(m_info) == 0; }

// The Export button is hidden while busy, but this method is public, so it checks for itself.
void ExportSheet::startExport() {
    if (isBusy())
        return;
    m_services.onExport(m_settings);
    m_services.startExport(m_settings);
}

void ExportSheet::cancelExport() { m_services.exporter.cancel(); }

// The exporter isn't owned by the sheet and would keep its finished or failed state after the
// sheet is gone, so that state is set back to idle here.
void ExportSheet::closeSheet() {
    ProjectExporter& exporter = m_services.exporter;
    if (!exporter.state().isBusy())
        exporter.setState(ProjectExporter::State::idle());
    accept();
}

// QDialog also sends the window's own close button through here, so that does nothing during an
// export either.
void ExportSheet::reject() {
    // Escape is "Close", which is not offered while an export runs.
    if (!isBusy())
        closeSheet();
}

}  // namespace mirovan
