#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>

#include "model/look/LookEnums.h"
#include "stage/inspector/BackgroundKindTile.h"
#include "stage/inspector/LookSectionPart.h"

class QLabel;

namespace mirovan {

class ColorSwatchRow;
class GradientTiles;
class MotionTiles;
class SegmentedPicker;
class ValueSlider;
class WallpaperAccessNote;
class WallpaperProvider;

// "Background": what is drawn behind the phone (wallpaper, gradient, ambient, colour or a
// picture), as a row of kind tiles and, under it, the controls of the look's kind. Every
// kind's controls are built once and shown while that kind is chosen.
class BackgroundSection : public LookSectionPart {
public:
    // Asks for a picture file (window-modal); calls back only when one was chosen.
    using ChooseFile = std::function<void(QWidget* parent, std::function<void(std::filesystem::path)> chosen)>;
    static constexpr std::array<BackgroundKind, 5> offeredKinds{
        BackgroundKind::wallpaper, BackgroundKind::gradient, BackgroundKind::ambient, BackgroundKind::color,
        BackgroundKind::image};

    // `wallpaper`, when given, says under the wallpaper controls when a stand-in is shown.
    BackgroundSection(AppearanceSettings& settings, WallpaperProvider* wallpaper,
                      ChooseFile chooseImage = chooseImageFile, QWidget* parent = nullptr);
    void refresh() override;

    // The look's kind; the tile of that kind shows as chosen.
    BackgroundKind selectedKind() const { return look().backgroundKind; }
    void selectKind(BackgroundKind kind);
    void selectAmbientStyle(AmbientStyle style);
    // A picture file chosen for the background: its path is kept (the file stays where it
    // is) and the kind becomes the picture.
    void importImage(const std::filesystem::path& file);
    static void chooseImageFile(QWidget* parent, std::function<void(std::filesystem::path)> chosen);

    BackgroundKindTile* kindTile(BackgroundKind kind) const { return m_kindTiles.at(kind); }
    // The controls shown for a kind.
    QWidget* controls(BackgroundKind kind) const { return m_controls.at(kind); }
    GradientTiles* gradients() const { return m_gradients; }
    MotionTiles* motions() const { return m_motions; }
    WallpaperAccessNote* wallpaperNote() const { return m_wallpaperNote; }

private:
    void chooseImage();

    ChooseFile m_chooseImage;
    std::map<BackgroundKind, BackgroundKindTile*> m_kindTiles;
    std::map<BackgroundKind, QWidget*> m_controls;
    std::vector<ValueSlider*> m_blurSliders;
    GradientTiles* m_gradients;
    MotionTiles* m_motions;
    ColorSwatchRow* m_color;
    SegmentedPicker* m_ambientStyle;
    ValueSlider* m_glow;
    ColorSwatchRow* m_ambientBase;
    QLabel* m_ambientNote;
    WallpaperAccessNote* m_wallpaperNote = nullptr;
};

}  // namespace mirovan
