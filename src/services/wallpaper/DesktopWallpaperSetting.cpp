/*
 * Works out which file the desktop uses as wallpaper from the settings of KDE, Xfce or GNOME.
 * chosenWallpaperFile picks one reader by the desktop's name, and each reader passes the stored
 * text through localPath, which accepts only local files. pictureFromBackgroundList is a separate
 * step for a choice that turns out to be an XML list of pictures. Settings that are missing or
 * unreadable give no file instead of an error.
 */
#include "services/wallpaper/DesktopWallpaperSetting.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <QUrl>
#include <QXmlStreamReader>

#include "platform/core/RegularFile.h"
#include "platform/qt/GnomeSettings.h"

namespace mirovan {
namespace {

constexpr uint64_t kConfigLimit = 4 << 20;

// A failed read gives empty text, in which the KDE and Xfce readers find no entry.
std::string configFile(const std::filesystem::path& file) {
    try {
        return readRegularFile(userChosenFile(file), kConfigLimit);
    } catch (const std::exception&) {
        return {};
    }
}

// A "file://" address or a plain absolute path; anything else (a web address) is none.
std::optional<std::filesystem::path> localPath(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    if (text.front() == '/')
        return std::filesystem::path(text);
    const QUrl url(QString::fromStdString(text));
    if (!url.isLocalFile())
        return std::nullopt;
    return std::filesystem::path(url.toLocalFile().toStdString());
}

// Only `desktop` is lowered, so `name` must be given in lower case.
bool contains(const std::string& desktop, std::string_view name) {
    std::string lower;
    for (char c : desktop)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(name) != std::string::npos;
}

std::optional<std::filesystem::path> gnomeWallpaper(const WallpaperEnvironment& environment, bool dark) {
    if (!environment.gsetting)
        return std::nullopt;
    // A dark setting that is missing or not local falls through to the ordinary one.
    if (dark)
        if (const auto uri = environment.gsetting("org.gnome.desktop.background", "picture-uri-dark"))
            if (auto file = localPath(*uri))
                return file;
    if (const auto uri = environment.gsetting("org.gnome.desktop.background", "picture-uri"))
        return localPath(*uri);
    return std::nullopt;
}

// The last "Image=" of the desktop containments' wallpaper sections.
std::optional<std::filesystem::path> kdeWallpaper(const WallpaperEnvironment& environment) {
    const std::string config = configFile(environment.configHome / "plasma-org.kde.plasma.desktop-appletsrc");
    std::optional<std::filesystem::path> found;
    bool inWallpaper = false;
    for (std::size_t start = 0; start < config.size();) {
        // On a last line without a newline, find returns npos and min turns it into the text's
        // size; start then passes the end and the loop stops.
        const std::size_t end = std::min(config.find('\n', start), config.size());
        const std::string line = config.substr(start, end - start);
        // Every section header sets the flag anew, so an "Image=" outside a wallpaper section is
        // ignored. The 6 below is the length of "Image=".
        if (line.starts_with('['))
            inWallpaper = line.find("[Wallpaper]") != std::string::npos;
        else if (inWallpaper && line.starts_with("Image="))
            if (auto file = localPath(line.substr(6)))
                found = file;
        start = end + 1;
    }
    return found;
}

// The first monitor's "last-image" in Xfce's desktop channel.
std::optional<std::filesystem::path> xfceWallpaper(const WallpaperEnvironment& environment) {
    const std::string xml =
        configFile(environment.configHome / "xfce4" / "xfconf" / "xfce-perchannel-xml" / "xfce4-desktop.xml");
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("property") &&
            reader.attributes().value("name") == QLatin1String("last-image"))
            if (auto file = localPath(reader.attributes().value("value").toString().toStdString()))
                return file;
    }
    return std::nullopt;
}

}  // namespace

WallpaperEnvironment WallpaperEnvironment::current() {
    WallpaperEnvironment environment;
    if (const char* desktop = std::getenv("XDG_CURRENT_DESKTOP"))
        environment.desktop = desktop;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of the home directory. With neither usable,
    // configHome stays empty.
    if (config && config[0] == '/')
        environment.configHome = config;
    else if (home)
        environment.configHome = std::filesystem::path(home) / ".config";
    environment.gsetting = gnomeTextSetting;
    return environment;
}

std::optional<std::filesystem::path> chosenWallpaperFile(const WallpaperEnvironment& environment, bool dark) {
    std::optional<std::filesystem::path> file;
    // Any other name, even an empty one, ends up at the GNOME setting.
    if (contains(environment.desktop, "kde"))
        file = kdeWallpaper(environment);
    else if (contains(environment.desktop, "xfce"))
        file = xfceWallpaper(environment);
    else
        file = gnomeWallpaper(environment, dark);
    if (!file)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(*file, error);
    // A path that cannot be resolved, such as one to a missing file, is returned as it was stored.
    return error ? *file : resolved;
}

// Walks the XML once and answers from the first <static> block that yields a local picture; blocks
// without one are passed over.
std::optional<std::filesystem::path> pictureFromBackgroundList(const std::string& xml, Size screen) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::optional<std::filesystem::path> nearest;
    // Infinity lets the first usable size win whatever its distance.
    double nearestDistance = std::numeric_limits<double>::infinity();
    bool inStatic = false;
    bool inFile = false;
    bool seenList = false;
    while (!reader.atEnd() && !reader.hasError()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            seenList = seenList || reader.name() == QLatin1String("background");
            if (reader.name() == QLatin1String("static"))
                inStatic = true;
            else if (inStatic && reader.name() == QLatin1String("size")) {
                // The attributes must be read before readElementText, which moves the reader on to
                // the closing tag. A missing or malformed number counts as 0.
                const double width = reader.attributes().value("width").toDouble();
                const double height = reader.attributes().value("height").toDouble();
                const auto file = localPath(reader.readElementText().trimmed().toStdString());
                // For a 1920x1080 screen, 1600x1200 scores 320 + 120 = 440 and 2560x1440 scores
                // 640 + 360 = 1000, so the smaller picture wins. On a tie the earlier entry stays.
                const double distance = std::abs(width - screen.width) + std::abs(height - screen.height);
                if (file && distance < nearestDistance) {
                    nearest = file;
                    nearestDistance = distance;
                }
            } else if (inStatic && reader.name() == QLatin1String("file")) {
                inFile = true;
            }
        } else if (token == QXmlStreamReader::Characters && inFile && !reader.isWhitespace() && !nearest) {
            // A <file> holds either <size> entries or a path of its own.
            nearest = localPath(reader.text().trimmed().toString().toStdString());
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("file")) {
            inFile = false;
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("static")) {
            // The first picture of a slide show stands for it.
            if (nearest)
                return nearest;
            inStatic = false;
        }
    }
    // Reached when no <static> block closed with a picture. XML that breaks off inside a block
    // still gives the best entry so far, but text without a <background> element gives none.
    return seenList ? nearest : std::nullopt;
}

}  // namespace mirovan
