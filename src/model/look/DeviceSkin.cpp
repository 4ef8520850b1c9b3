/*
 * Finds emulator skins on disk and turns their layout files into canvas and screen geometry with
 * picture paths. A scan of a root goes folder by folder through load, which parses the layout and
 * hands it to fromLayout; a skin that fails any check is dropped and the scan goes on. Picture
 * names from a layout are resolved by fileInsideFolder before they enter a skin. Loaded skins are
 * in natural rotation, and rotated derives the turned geometry from that form.
 */
#include "model/look/DeviceSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

#include "model/look/NaturalOrder.h"
#include "platform/core/RegularFile.h"

namespace fs = std::filesystem;

namespace mirovan {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Sizes must be finite and positive (NaN fails too); a layout's "1e999" reads as infinity.
bool isSize(std::optional<double> value) { return value && std::isfinite(*value) && *value > 0; }
// For positions, which unlike sizes may be zero or negative.
bool isFinite(std::optional<double> value) { return value && std::isfinite(*value); }

// Layouts are a few kilobytes; anything far larger is no layout.
constexpr uint64_t kLayoutSizeLimit = 1 << 20;

}  // namespace

// Works in two stages: the name is checked as written, then the real paths are compared, since a
// plain name can still be a link to somewhere else. A ".." is refused even where it would stay
// inside the folder.
std::optional<fs::path> fileInsideFolder(const fs::path& folder, const std::string& name) {
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    std::error_code error;
    // The folder is resolved too; if it were itself reached through a link, the resolved target
    // would not begin with its path.
    const fs::path realFolder = fs::canonical(folder, error);
    if (error)
        return std::nullopt;
    const fs::path target = fs::canonical(folder / relative, error);  // follows every link
    if (error || fs::is_directory(target, error))
        return std::nullopt;
    // Compares whole path components. A text prefix test would let /skins/pixel_8/back.png pass as
    // being inside /skins/pixel.
    const auto [folderEnd, targetAt] = std::mismatch(realFolder.begin(), realFolder.end(), target.begin(), target.end());
    if (folderEnd != realFolder.end() || targetAt == target.end())
        return std::nullopt;
    return target;
}

// Combines two parts of the layout: the display part gives the screen's size, and the "device"
// entry of the chosen layout gives its position on the canvas. The portrait layout wins over the
// landscape one when both exist.
std::optional<DeviceSkin> DeviceSkin::fromLayout(std::string id, const fs::path& folder, const SkinLayoutNode& root) {
    const SkinLayoutNode* display = root.nodeAtPath({"parts", "device", "display"});
    if (!display)
        return std::nullopt;
    const auto displayWidth = display->number("width");
    const auto displayHeight = display->number("height");
    if (!displayWidth || !displayHeight)
        return std::nullopt;
    // The radius is optional: one that is no usable length is left out, the skin kept.
    auto cornerRadius = display->number("corner_radius");
    if (cornerRadius && !(std::isfinite(*cornerRadius) && *cornerRadius >= 0))
        cornerRadius.reset();

    const SkinLayoutNode* layout = root.nodeAtPath({"layouts", "portrait"});
    if (!layout)
        layout = root.nodeAtPath({"layouts", "landscape"});
    if (!layout)
        return std::nullopt;
    if (const auto rotation = layout->number("rotation"); rotation && *rotation != 0)
        return std::nullopt;
    const auto canvasWidth = layout->number("width");
    const auto canvasHeight = layout->number("height");
    if (!canvasWidth || !canvasHeight)
        return std::nullopt;

    const SkinLayoutNode* device = layout->partNamed("device");
    if (!device)
        return std::nullopt;
    const auto x = device->number("x");
    const auto y = device->number("y");
    if (!isFinite(x) || !isFinite(y))
        return std::nullopt;

    const SkinLayoutNode* background = root.nodeAtPath({"parts", "portrait", "background"});
    if (!background || !background->values.contains("image"))
        return std::nullopt;
    if (root.nodeAtPath({"parts", "portrait", "onion"}))
        return std::nullopt;
    if (!isSize(displayWidth) || !isSize(displayHeight) || !isSize(canvasWidth) || !isSize(canvasHeight))
        return std::nullopt;

    auto backImage = fileInsideFolder(folder, background->values.at("image"));
    if (!backImage)
        return std::nullopt;
    // Unlike the background, the overlay is optional: a mask that can't be resolved leaves the
    // skin without one.
    std::optional<fs::path> overlay;
    if (const SkinLayoutNode* foreground = root.nodeAtPath({"parts", "portrait", "foreground"})) {
        if (const auto mask = foreground->values.find("mask"); mask != foreground->values.end())
            overlay = fileInsideFolder(folder, mask->second);
    }
    return DeviceSkin{std::move(id),
                      std::move(*backImage),
                      std::move(overlay),
                      {*canvasWidth, *canvasHeight},
                      {{*x, *y}, {*displayWidth, *displayHeight}},
                      cornerRadius,
                      ScreenRotation::natural};
}

std::optional<DeviceSkin> DeviceSkin::load(std::string id, const fs::path& folder) {
    std::string text;
    try {
        text = readRegularFile(folder / "layout", kLayoutSizeLimit);
    } catch (const std::exception&) {
        return std::nullopt;  // missing, too large, or no regular file (a FIFO would block)
    }
    const auto root = SkinLayoutNode::parse(text);
    if (!root)
        return std::nullopt;
    return fromLayout(std::move(id), folder, *root);
}

// A folder "pixel_fold" without its own usable layout can give "pixel_fold" from "default" and
// "pixel_fold_closed" from "closed". The path must not end in a slash, because its filename, and
// with it the id, would then be empty.
std::vector<DeviceSkin> DeviceSkin::skinsInFolder(const fs::path& folder) {
    const std::string name = folder.filename().string();
    if (auto skin = load(name, folder))
        return {std::move(*skin)};
    std::vector<DeviceSkin> skins;
    if (auto open = load(name, folder / "default"))
        skins.push_back(std::move(*open));
    if (auto closed = load(name + "_closed", folder / "closed"))
        skins.push_back(std::move(*closed));
    return skins;
}

std::vector<DeviceSkin> DeviceSkin::skinsInRoot(const fs::path& root) {
    std::error_code error;
    fs::directory_iterator entries(root, error);
    if (error)
        return {};
    // Paths are collected before any skin is loaded. A read error part way ends the listing but
    // keeps the folders found so far.
    std::vector<fs::path> folders;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            break;
        folders.push_back(entries->path());
    }
    std::vector<DeviceSkin> skins;
    for (const auto& folder : folders) {
        const std::string name = folder.filename().string();
        if (startsWith(name, "wearos_") || startsWith(name, "tv_") || startsWith(name, "automotive_"))
            continue;
        auto found = skinsInFolder(folder);
        std::move(found.begin(), found.end(), std::back_inserter(skins));
    }
    // Directory iteration has no defined order, so sorting makes the list repeatable; ids that
    // compare equal keep the order in which they were found.
    std::stable_sort(skins.begin(), skins.end(),
                     [](const DeviceSkin& a, const DeviceSkin& b) { return naturalLess(a.id, b.id); });
    return skins;
}

// Takes the environment and home as arguments, so the result depends on nothing else. Duplicates
// stay: if both variables hold /opt/sdk, /opt/sdk/skins is listed twice.
std::vector<fs::path> DeviceSkin::sdkSkinRoots(const std::map<std::string, std::string>& environment,
                                               const fs::path& home) {
    std::vector<fs::path> roots;
    for (const char* variable : {"ANDROID_HOME", "ANDROID_SDK_ROOT"}) {
        // An empty variable would otherwise name the current directory.
        if (const auto found = environment.find(variable); found != environment.end() && !found->second.empty())
            roots.push_back(fs::path(found->second) / "skins");
    }
    roots.push_back(home / "Android" / "Sdk" / "skins");
    return roots;
}

std::vector<fs::path> DeviceSkin::sdkSkinRootsOfProcess() {
    std::map<std::string, std::string> environment;
    for (const char* variable : {"ANDROID_HOME", "ANDROID_SDK_ROOT"})
        if (const char* value = std::getenv(variable))
            environment[variable] = value;
    fs::path home;
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* value = std::getenv("HOME"); value && *value)
        home = value;
    else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        home = user->pw_dir;
    return sdkSkinRoots(environment, home);
}

Size DeviceSkin::orientedCanvasSize() const {
    return isSideways(rotation) ? Size{canvasSize.height, canvasSize.width} : canvasSize;
}

// The formulas below read natural coordinates, so a skin that is already turned is returned as it
// is. The copy keeps the same picture paths: only the geometry turns, not the image files.
DeviceSkin DeviceSkin::rotated(ScreenRotation to) const {
    if (to == ScreenRotation::natural || rotation != ScreenRotation::natural)
        return *this;
    const double W = canvasSize.width, H = canvasSize.height;
    const Rect& r = screenRect;
    const double w = r.width(), h = r.height();
    DeviceSkin turned = *this;
    turned.canvasSize = orientedSize(to, W, H);
    switch (to) {
    case ScreenRotation::quarter:
        // Maps a point x,y to y,W-x, so the canvas's right edge becomes the top. On a 1000 × 2000
        // canvas, a 700 × 1500 screen at 100,300 lands at 300,200 with size 1500 × 700.
        turned.screenRect = {{r.minY(), W - r.maxX()}, {h, w}};
        break;
    case ScreenRotation::half:
        turned.screenRect = {{W - r.maxX(), H - r.maxY()}, {w, h}};
        break;
    case ScreenRotation::threeQuarters:
        // The opposite turn maps x,y to H-y,x: the same screen lands at 200,100.
        turned.screenRect = {{H - r.maxY(), r.minX()}, {h, w}};
        break;
    case ScreenRotation::natural:
        break;
    }
    turned.rotation = to;
    return turned;
}

}  // namespace mirovan
