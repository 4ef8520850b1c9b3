#include "stage/inspector/FramePickerPopover.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"
#include "ui/InspectorStyle.h"
#include "stage/inspector/FrameGalleryTile.h"
#include "stage/inspector/FramePreviews.h"
#include "ui/ChildrenOfType.h"
#include "ui/SearchField.h"

namespace mirovan {
namespace {

constexpr int kWidth = 440;
constexpr int kMostScrollHeight = 460;

QGridLayout* tileGrid() {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    grid->setAlignment(Qt::AlignTop);
    for (int column = 0; column < FramePickerPopover::kColumns; ++column)
        grid->setColumnStretch(column, 1);
    return grid;
}

void addTile(QGridLayout* grid, QWidget* tile, int index) {
    grid->addWidget(tile, index / FramePickerPopover::kColumns, index % FramePickerPopover::kColumns);
}

QLabel* footnote(const char* text, QWidget* parent) {
    QLabel* label = secondaryLabel(text, parent);
    label->setFont(captionFont());
    label->setWordWrap(true);
    return label;
}

}  // namespace

FramePickerPopover::FramePickerPopover(DeviceFrameService& frames, AppearanceSettings& settings,
                                       DeviceViewerModel& device, QWidget* parent)
    : Popover(parent), m_frames(frames), m_settings(settings), m_device(device) {
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    m_search = new SearchField([this] { return m_query; },
                               [this](const QString& query) {
                                   if (query == m_query)
                                       return;
                                   m_query = query;
                                   rebuild();
                               },
                               QStringLiteral("Search devices"), this);
    layout->addWidget(m_search);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setMaximumHeight(kMostScrollHeight);
    layout->addWidget(m_scroll);

    const auto rebuildNow = [this](const auto&...) { rebuild(); };
    m_connections.push_back(frames.skinsFound().connect(rebuildNow));
    m_connections.push_back(frames.thumbnailsChanged().connect([this] {
        for (QWidget* tile : childrenOfType<FrameGalleryTile>(m_scroll->widget()))
            tile->update();
    }));
    m_connections.push_back(settings.observe(rebuildNow));
    m_connections.push_back(device.videoSize.observe(rebuildNow));
    m_connections.push_back(device.displayRotation.observe(rebuildNow));
    m_connections.push_back(device.deviceModel.observe(rebuildNow));
    rebuild();
}

std::vector<DeviceSkin> FramePickerPopover::matchingSkins() const {
    return DeviceSkin::filterByAspect(m_frames.skins().get(), frameViewerOf(m_device).fittingAspect());
}

std::vector<SkinGroup> FramePickerPopover::groups() const {
    return skinGroups(matchingSkins(), m_query.toStdString());
}

void FramePickerPopover::select(const FrameSelection& selection) {
    hide();
    m_settings.update([&selection](Appearance& look) { look.frameSelection = selection; });
}

FrameGalleryTile* FramePickerPopover::skinTile(const DeviceSkin& skin, const QString& title,
                                               const std::optional<QString>& subtitle, QWidget* parent) {
    return new FrameGalleryTile(
        title, subtitle,
        [this, skin](QPainter& painter, const QRectF& area) {
            FramePreviews::paintSkin(painter, area, skin, m_frames.thumbnail(skin), m_frames.thumbnailMask(skin));
        },
        parent);
}

FrameGalleryTile* FramePickerPopover::genericPreviewTile(const QString& title, const QString& subtitle,
                                                         QWidget* parent) {
    return new FrameGalleryTile(
        title, subtitle,
        [style = m_settings.value().genericFrame, aspect = frameViewerOf(m_device).previewAspect()](
            QPainter& painter, const QRectF& area) { FramePreviews::paintGeneric(painter, area, style, aspect); },
        parent);
}

void FramePickerPopover::rebuild() {
    const FrameViewerState viewer = frameViewerOf(m_device);
    const FrameSelection& selection = m_settings.value().frameSelection;
    const std::vector<DeviceSkin> fitting = matchingSkins();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(16);

    QGridLayout* fixedTiles = tileGrid();
    const auto automatic =
        DeviceSkin::matching(FrameSelection::automatic(), viewer.deviceModel, m_frames.skins().get(),
                             viewer.fittingAspect());
    m_automatic = automatic ? skinTile(*automatic, QStringLiteral("Automatic"),
                                       QString::fromStdString(DeviceSkin::displayName(automatic->id)), content)
                            : genericPreviewTile(QStringLiteral("Automatic"), QStringLiteral("Generic"), content);
    m_automatic->setSelected(selection.kind == FrameSelection::Kind::automatic);
    connect(m_automatic, &QAbstractButton::clicked, this, [this] { select(FrameSelection::automatic()); });
    addTile(fixedTiles, m_automatic, 0);
    m_generic = genericPreviewTile(QStringLiteral("Generic"), QStringLiteral("Fits any phone"), content);
    m_generic->setSelected(selection.kind == FrameSelection::Kind::generic);
    connect(m_generic, &QAbstractButton::clicked, this, [this] { select(FrameSelection::generic()); });
    addTile(fixedTiles, m_generic, 1);
    column->addLayout(fixedTiles);

    m_skinTiles.clear();
    m_message = nullptr;
    if (!m_frames.hasSkins().get()) {
        m_message = footnote(missingFramesText, content);
    } else if (const std::vector<SkinGroup> found = skinGroups(fitting, m_query.toStdString());
               found.empty()) {
        m_message = footnote(fitting.empty() ? "No device frames match this phone's screen." : "No matches.", content);
    } else {
        for (const SkinGroup& group : found) {
            auto* section = new QVBoxLayout;
            section->setSpacing(8);
            QLabel* title = secondaryLabel(seriesTitle(group.series), content);
            QFont semibold = title->font();
            semibold.setWeight(QFont::DemiBold);
            title->setFont(semibold);
            section->addWidget(title);
            QGridLayout* grid = tileGrid();
            for (std::size_t i = 0; i < group.skins.size(); ++i) {
                const DeviceSkin& skin = group.skins[i];
                FrameGalleryTile* tile =
                    skinTile(skin, QString::fromStdString(DeviceSkin::displayName(skin.id)), std::nullopt, content);
                tile->setSelected(selection.kind == FrameSelection::Kind::skin && selection.skinID == skin.id);
                connect(tile, &QAbstractButton::clicked, this,
                        [this, id = skin.id] { select(FrameSelection::skin(id)); });
                addTile(grid, tile, static_cast<int>(i));
                m_skinTiles.push_back(tile);
            }
            section->addLayout(grid);
            column->addLayout(section);
        }
    }
    if (m_message)
        column->addWidget(m_message);
    column->addStretch(1);
    // A click on a tile of the old content is still being delivered: let it go later.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    m_scroll->setMinimumHeight(std::min(content->sizeHint().height(), kMostScrollHeight));
}

}  // namespace mirovan
