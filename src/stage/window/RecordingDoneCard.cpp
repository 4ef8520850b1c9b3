/*
 * Builds a fixed-width card for one finished recording and routes its buttons to the caller's
 * Actions; the card itself never exports, deletes or opens anything. Two things change after
 * construction: the exporter's state, which enables or disables the Export button through
 * followExporter(), and the thumbnail, which arrives later from a task through showThumbnail().
 * The widgets come first in the constructor because both paths dereference them.
 */
#include "stage/window/RecordingDoneCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "editor/export/ExportStatusView.h"
#include "library/model/MediaTimeText.h"
#include "media/project/ProjectExporter.h"
#include "media/project/RecordingThumbnail.h"
#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

// The size asked for when grabbing, a little over twice the 236 by 140 area the picture is drawn
// in.
constexpr Size kThumbnailSize{520, 320};
constexpr int kThumbnailHeight = 140;

// Takes its arguments by value because a coroutine's parameters live in its frame across the
// suspension; a reference to the caller's path could dangle by then.
Task<void> loadThumbnail(Executor& background, std::filesystem::path bundle, QPointer<RecordingDoneCard> card,
                         std::function<void(std::optional<QImage>)> show) {
    // Capturing by reference is fine here: the bundle is in the coroutine frame, which stays alive
    // while the awaited work runs.
    auto grab = [&bundle] { return recordingThumbnail(ProjectBundle(bundle), kThumbnailSize); };
    std::optional<QImage> image = co_await runBlocking(background, grab);
    // The show callback holds a bare pointer to the card, so it may run only while the QPointer
    // still finds the card alive.
    if (card)
        show(std::move(image));
}

}  // namespace

// The buttons call the members of Actions without checking them, so each must be set: an empty
// std::function throws std::bad_function_call when called.
RecordingDoneCard::RecordingDoneCard(RecordedClip clip, ProjectExporter& exporter, ExportSettings exportSettings,
                                     Actions actions, MainExecutor& main, Executor& background, QWidget* parent)
    : QFrame(parent), m_clip(std::move(clip)), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("recordingDoneCard"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The close button's position and the subtitle's elision are worked out once from this width,
    // so the card must not be resized sideways.
    setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    m_picture = new QLabel(this);
    m_picture->setFixedHeight(kThumbnailHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 64); border-radius: 10px;"));
    auto* close = new QToolButton(m_picture);
    close->setObjectName(QStringLiteral("close"));
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(QStringLiteral("Close"));
    close->setFixedSize(22, 22);
    // The button is outside any layout, so it is placed by hand: 260 - 24 - 22 - 6 = 208, which
    // leaves 6 pixels to its right in a picture 236 wide.
    close->move(cardWidth - 24 - 22 - 6, 6);
    connect(close, &QToolButton::clicked, this, [this] { m_actions.dismiss(); });
    column->addWidget(m_picture);

    auto* title = new QLabel(QStringLiteral("Recording saved"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);
    m_subtitle = new QLabel(this);
    // A file name may contain characters that look like markup; plain text shows them literally.
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    // Eliding in the middle keeps the duration at the front and the end of the file name.
    // subtitle() still returns the whole text.
    m_subtitle->setText(m_subtitle->fontMetrics().elidedText(subtitle(), Qt::ElideMiddle, cardWidth - 24));
    m_subtitle->setToolTip(QString());
    column->addWidget(m_subtitle);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* edit = new QPushButton(QStringLiteral("Edit"), this);
    edit->setObjectName(QStringLiteral("edit"));
    setProminent(edit);
    edit->setToolTip(QStringLiteral("Open the recording in the editor: zooms, cuts, speed and aspect"));
    connect(edit, &QPushButton::clicked, this, [this] { m_actions.edit(); });
    row->addWidget(edit);
    m_export = new QToolButton(this);
    m_export->setObjectName(QStringLiteral("export"));
    m_export->setText(QStringLiteral("Export"));
    m_export->setPopupMode(QToolButton::MenuButtonPopup);
    m_export->setToolTip(
        QStringLiteral("Save a video now with automatic zooms, without opening the editor: ") +
        QString::fromStdString(summary(exportSettings)));
    // Only the main part of the button lands here; with MenuButtonPopup the arrow beside it opens
    // the preset menu.
    connect(m_export, &QToolButton::clicked, this, [this] { m_actions.exportClip(std::nullopt); });
    auto* presets = new QMenu(m_export);
    // The namespace is spelled out because the local label named title hides the function. Each
    // action captures its preset by value, as the loop variable is gone when the action runs.
    for (const ExportPreset preset : exportMenuPresets)
        presets->addAction(QString::fromStdString(mirovan::title(preset)), this,
                           [this, preset] { m_actions.exportClip(preset); });
    // setMenu() does not take ownership; the menu is freed as a child of the button.
    m_export->setMenu(presets);
    row->addWidget(m_export);
    row->addStretch(1);
    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("more"));
    more->setText(QStringLiteral("\u2026"));
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    menu->addAction(QStringLiteral("Show in Files"), this, [this] { m_actions.reveal(); });
    menu->addAction(QStringLiteral("All Projects"), this, [this] { m_actions.library(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Move to Trash"), this, [this] { m_actions.trash(); });
    more->setMenu(menu);
    row->addWidget(more);
    column->addLayout(row);
    column->addWidget(new ExportStatusView(exporter, main, background, this));
    m_exporterWatch = exporter.observeState([this](const ProjectExporter::State& state) { followExporter(state); });
    // Applies the state the exporter is in already, so a card made during an export starts with
    // Export disabled.
    followExporter(exporter.state());

    m_loading = spawn(main, loadThumbnail(background, m_clip.url, QPointer<RecordingDoneCard>(this),
                                          [this](std::optional<QImage> image) { showThumbnail(std::move(image)); }));
}

RecordingDoneCard::~RecordingDoneCard() = default;

// Disabling the tool button blocks its preset menu too. Any state other than these two enables it
// again.
void RecordingDoneCard::followExporter(const ProjectExporter::State& state) {
    using Kind = ProjectExporter::State::Kind;
    m_export->setEnabled(state.kind != Kind::exporting && state.kind != Kind::compressing);
}

QString RecordingDoneCard::subtitle() const {
    return minutesSecondsText(m_clip.duration) + QStringLiteral(" \u00B7 ") +
           QString::fromStdString(m_clip.url.filename().string());
}

// Without an image the picture keeps its plain background, and thumbnail() stays empty just as it
// was before loading ended.
void RecordingDoneCard::showThumbnail(std::optional<QImage> image) {
    m_thumbnail = std::move(image);
    if (!m_thumbnail)
        return;
    const QSize area(cardWidth - 24, kThumbnailHeight);
    // Fits the image inside the area without cropping: 520 by 320 is limited by the height and
    // becomes about 227 by 140. The unscaled image stays in m_thumbnail.
    m_picture->setPixmap(QPixmap::fromImage(m_thumbnail->scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace mirovan
