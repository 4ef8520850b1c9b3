#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"

namespace mirovan {

// Where the desktop keeps its wallpaper choice, as this process sees it.
struct WallpaperEnvironment {
    // XDG_CURRENT_DESKTOP, e.g. "GNOME", "ubuntu:GNOME", "KDE", "XFCE".
    std::string desktop;
    // XDG_CONFIG_HOME (or ~/.config).
    std::filesystem::path configHome;
    // A GNOME setting of "org.gnome.desktop.background" or "org.gnome.desktop.interface"
    // by key; none when the schema is not installed.
    std::function<std::optional<std::string>(const std::string& schema, const std::string& key)> gsetting;

    // The process's own environment, with GSettings asked only when its schema exists.
    static WallpaperEnvironment current();
};

// The file the desktop shows as its wallpaper, links resolved: GNOME's "picture-uri"
// (or "picture-uri-dark" when dark), KDE's plasma applet configuration, Xfce's xfconf
// channel. Links are followed as Debian's own wallpapers use them. None when the
// desktop is unknown or keeps no picture.
std::optional<std::filesystem::path> chosenWallpaperFile(const WallpaperEnvironment& environment, bool dark);

// Of a GNOME background list (an XML file naming pictures by size, as Debian's default
// background is), the picture whose size is nearest `screen`; the file itself when it
// is a picture, not a list. None for a list without pictures.
std::optional<std::filesystem::path> pictureFromBackgroundList(const std::string& xml, Size screen);

}  // namespace mirovan
