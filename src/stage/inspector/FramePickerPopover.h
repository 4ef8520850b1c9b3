#pragma once

#include <vector>

#include "model/look/AppearanceSettings.h"
#include "stage/inspector/FrameChoices.h"
#include "ui/Popover.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace mirovan {

class DeviceViewerModel;
class FrameGalleryTile;
class SearchField;

// The device frame gallery: "Automatic", "Generic" and the emulator skins whose screen
// fits the phone, grouped by series and narrowed by a search. Choosing a tile closes the
// popover and writes the look's frame selection. Its content is made again whenever the
// skins, the phone, the look or the search change; previews ask the frame service for
// their pictures only when drawn, and redraw as they arrive.
class FramePickerPopover : public Popover {
public:
    // Where frames come from on this computer, shown when none were found.
    static constexpr const char* missingFramesText =
        "No device frames found. They come from the Android SDK's emulator skins: install them in "
        "~/Android/Sdk/skins, or point ANDROID_HOME at your SDK.";

    static constexpr int kColumns = 4;

    FramePickerPopover(DeviceFrameService& frames, AppearanceSettings& settings, DeviceViewerModel& device,
                       QWidget* parent = nullptr);

    // The skins whose screen fits the phone as it stands, in discovery order.
    std::vector<DeviceSkin> matchingSkins() const;
    std::vector<SkinGroup> groups() const;
    // Closes the popover, then stores the choice (saved even when unchanged).
    void select(const FrameSelection& selection);

    SearchField* search() const { return m_search; }
    FrameGalleryTile* automaticTile() const { return m_automatic; }
    FrameGalleryTile* genericTile() const { return m_generic; }
    const std::vector<FrameGalleryTile*>& skinTiles() const { return m_skinTiles; }
    // The line shown in place of the groups, when one is.
    QLabel* message() const { return m_message; }

private:
    void rebuild();
    FrameGalleryTile* skinTile(const DeviceSkin& skin, const QString& title, const std::optional<QString>& subtitle,
                               QWidget* parent);
    FrameGalleryTile* genericPreviewTile(const QString& title, const QString& subtitle, QWidget* parent);

    DeviceFrameService& m_frames;
    AppearanceSettings& m_settings;
    DeviceViewerModel& m_device;
    QString m_query;  // not trimmed
    SearchField* m_search;
    QScrollArea* m_scroll;
    FrameGalleryTile* m_automatic = nullptr;
    FrameGalleryTile* m_generic = nullptr;
    std::vector<FrameGalleryTile*> m_skinTiles;
    QLabel* m_message = nullptr;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
