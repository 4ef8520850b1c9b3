/*
 * Builds the controls of every background kind up front and shows the set that belongs to the
 * look's kind. Controls write to the look through change(), and refresh() carries the look's
 * values back into them. m_controls also has a set for the motion kind, which has no tile in
 * offeredKinds: a look of that kind shows its controls while no tile is checked. The picture kind
 * takes one more step, a file chooser that ends in importImage().
 */
#include "stage/inspector/BackgroundSection.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "media/scene/ImageFileURL.h"
#include "stage/inspector/BackgroundKindTile.h"
#include "stage/inspector/ColorSwatchRow.h"
#include "stage/inspector/FilePanel.h"
#include "stage/inspector/GradientTiles.h"
#include "stage/inspector/MotionTiles.h"
#include "stage/inspector/SectionHost.h"
#include "stage/inspector/WallpaperAccessNote.h"
#include "ui/InspectorStyle.h"
#include "ui/SegmentedPicker.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

// Shared by the plain background's colour row and the ambient base row, so an edit here changes
// both.
const std::vector<RGBAColor> backgroundColorPresets{
    {0.97, 0.97, 0.98, 1}, {0.11, 0.11, 0.13, 1}, {0.07, 0.12, 0.28, 1}, {0.95, 0.90, 0.84, 1}, {0.93, 0.88, 0.97, 1},
};

// A bare vertical container for one kind's controls. Its layout has to stay a QVBoxLayout, because
// the constructor casts it back to that type to add form layouts.
QWidget* column(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

}  // namespace

BackgroundSection::BackgroundSection(AppearanceSettings& settings, WallpaperProvider* wallpaperSource,
                                     ChooseFile imageChooser, QWidget* parent)
    : LookSectionPart(settings, parent), m_chooseImage(std::move(imageChooser)) {
    auto* section = hostSection(this, "Background");

    auto* kinds = new QWidget(section);
    auto* grid = new QGridLayout(kinds);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    // Fills the grid row by row, three to a row: index 3 (color) lands in row 1, column 0 and
    // index 4 (image) in row 1, column 1. The order of offeredKinds is thus the order on screen.
    for (std::size_t i = 0; i < offeredKinds.size(); ++i) {
        const BackgroundKind kind = offeredKinds[i];
        auto* tile = new BackgroundKindTile(kind, kinds);
        connect(tile, &QAbstractButton::clicked, this, [this, kind] { selectKind(kind); });
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        m_kindTiles[kind] = tile;
    }
    // Equal stretch gives the columns equal shares of spare width, whatever the length of their
    // titles.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    section->addRow(kinds);

    // The wallpaper and the picture share one blur.
    const auto blurRow = [this](QWidget* parent) {
        auto* row = new QWidget(parent);
        auto* form = new QFormLayout(row);
        form->setContentsMargins(0, 0, 0, 0);
        auto* blur = new ValueSlider(0, 40, row);
        blur->onChange = [this](double value) { change([value](Appearance& a) { a.wallpaperBlur = value; }); };
        form->addRow(QStringLiteral("Blur"), blur);
        // Both sliders edit the same wallpaperBlur, so refresh() needs each of them: dragging one
        // must also move the other, hidden one.
        m_blurSliders.push_back(blur);
        return row;
    };

    QWidget* wallpaper = column(section);
    wallpaper->layout()->addWidget(blurRow(wallpaper));
    // Without a provider there is no note, and wallpaperNote() stays null.
    if (wallpaperSource) {
        m_wallpaperNote = new WallpaperAccessNote(*wallpaperSource, wallpaper);
        wallpaper->layout()->addWidget(m_wallpaperNote);
    }
    m_controls[BackgroundKind::wallpaper] = wallpaper;

    m_gradients = new GradientTiles(settings, section);
    m_controls[BackgroundKind::gradient] = m_gradients;

    QWidget* color = column(section);
    auto* colorForm = new QFormLayout;
    // The row calls the getter while it is being constructed, through its own refresh(), and again
    // on later refreshes. It holds no copy of the colour.
    m_color = new ColorSwatchRow(backgroundColorPresets, [this] { return look().color; },
                                 [this](const RGBAColor& c) { change([c](Appearance& a) { a.color = c; }); }, color);
    colorForm->addRow(QStringLiteral("Color"), m_color);
    // addLayout() gives the form, created without a parent, its place and owner.
    static_cast<QVBoxLayout*>(color->layout())->addLayout(colorForm);
    m_controls[BackgroundKind::color] = color;

    QWidget* image = column(section);
    image->layout()->addWidget(blurRow(image));
    auto* imageForm = new QFormLayout;
    auto* choose = new QPushButton(QStringLiteral("Choose…"), image);
    choose->setFocusPolicy(Qt::TabFocus);
    connect(choose, &QPushButton::clicked, this, [this] { chooseImage(); });
    imageForm->addRow(QStringLiteral("Image"), choose);
    static_cast<QVBoxLayout*>(image->layout())->addLayout(imageForm);
    m_controls[BackgroundKind::image] = image;

    QWidget* ambient = column(section);
    m_ambientStyle = new SegmentedPicker("Style", {"Glow", "Fill"}, ambient);
    // Index 1 is "Fill", after the order of the labels above. refresh() maps the style back to the
    // same index, so reordering the labels means changing both places.
    m_ambientStyle->onChoose = [this](int index) {
        selectAmbientStyle(index == 1 ? AmbientStyle::fill : AmbientStyle::glow);
    };
    ambient->layout()->addWidget(m_ambientStyle);
    auto* ambientForm = new QFormLayout;
    // The range starts at 0.2, so the slider does not offer a glow of zero.
    m_glow = new ValueSlider(0.2, 1.0, ambient);
    m_glow->onChange = [this](double value) { change([value](Appearance& a) { a.ambientIntensity = value; }); };
    ambientForm->addRow(QStringLiteral("Glow"), m_glow);
    m_ambientBase = new ColorSwatchRow(backgroundColorPresets, [this] { return look().ambientBase; },
                                       [this](const RGBAColor& c) { change([c](Appearance& a) { a.ambientBase = c; }); },
                                       ambient);
    ambientForm->addRow(QStringLiteral("Color"), m_ambientBase);
    static_cast<QVBoxLayout*>(ambient->layout())->addLayout(ambientForm);
    // Starts empty; refresh() writes the sentence that fits the ambient style.
    m_ambientNote = secondaryLabel({}, ambient);
    ambient->layout()->addWidget(m_ambientNote);
    m_controls[BackgroundKind::ambient] = ambient;

    m_motions = new MotionTiles(settings, section);
    m_controls[BackgroundKind::motion] = m_motions;

    // Every set becomes a row of the same section, in the map's key order. refresh() then hides
    // those of the other kinds, so the order does not show.
    for (const auto& [kind, controls] : m_controls)
        section->addRow(controls);
    // Comes last because refresh() uses the control pointers without checking them; all of them
    // have to be set by the time the look is followed.
    followLook();
}

// The kind changes first, and the chooser opens only if the look has no picture path yet.
// Cancelling it therefore leaves the picture kind chosen without a path, and clicking the tile
// again asks once more.
void BackgroundSection::selectKind(BackgroundKind kind) {
    change([kind](Appearance& a) { a.backgroundKind = kind; });
    if (kind == BackgroundKind::image && !look().imagePath)
        chooseImage();
}

void BackgroundSection::chooseImage() {
    // Goes through the stored function, so a caller's own chooser can replace the file dialog. The
    // dialog's parent is the whole window rather than this section.
    m_chooseImage(window(), [this](std::filesystem::path file) { importImage(file); });
}

void BackgroundSection::importImage(const std::filesystem::path& file) {
    // The path is set before the kind, so the switch to the picture kind happens with its path
    // already in place.
    change([&file](Appearance& a) { a.imagePath = file.string(); });
    change([](Appearance& a) { a.backgroundKind = BackgroundKind::image; });
}

void BackgroundSection::selectAmbientStyle(AmbientStyle style) {
    change([style](Appearance& a) { a.ambientStyle = style; });
}

void BackgroundSection::chooseImageFile(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    QStringList patterns;
    // Only the kinds the stage background reads, in either case.
    for (const std::string_view extension : kImageFileExtensions) {
        // A string_view need not end in a null character, so its length is passed along.
        const QString name = QString::fromLatin1(extension.data(), qsizetype(extension.size()));
        // An entry "png" gives "*.png" and "*.PNG", for systems where file names are
        // case-sensitive. A mixed form such as "*.Png" is not listed.
        patterns << QStringLiteral("*.") + name << QStringLiteral("*.") + name.toUpper();
    }
    auto* panel = new QFileDialog(parent);
    panel->setFileMode(QFileDialog::ExistingFile);
    // Pictures are where the user keeps them, not in the folder the program started in.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt can name a pictures folder that was never created; the home folder takes its place then.
    panel->setDirectory(QDir(pictures).exists() ? pictures : QDir::homePath());
    // Qt takes the patterns from inside the parentheses, separated by spaces, so the joined list
    // has to keep that form.
    openFilePanel(panel, QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' '))), std::move(chosen));
}

// Copies the look into the controls of all kinds, hidden ones included, so that a set is up to
// date whenever its kind is chosen.
void BackgroundSection::refresh() {
    const Appearance& a = look();
    for (const auto& [kind, tile] : m_kindTiles)
        tile->setSelected(kind == selectedKind());
    // The map has one entry per kind, so at most one set is visible.
    for (const auto& [kind, controls] : m_controls)
        controls->setVisible(kind == a.backgroundKind);
    for (ValueSlider* blur : m_blurSliders)
        blur->setValue(a.wallpaperBlur);
    m_gradients->refresh();
    m_motions->refresh();
    m_color->refresh();
    m_ambientStyle->setChosen(a.ambientStyle == AmbientStyle::fill ? 1 : 0);
    m_glow->setValue(a.ambientIntensity);
    m_ambientBase->refresh();
    m_ambientNote->setText(
        a.ambientStyle == AmbientStyle::glow
            ? QStringLiteral("The phone glows with the colors on its screen, like a TV with ambient light.")
            : QStringLiteral("The whole background takes the colors on the phone screen, blended with the color above."));
}

}  // namespace mirovan
