#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/look/FrameSelection.h"
#include "model/look/SkinLayoutNode.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// An Android emulator skin: a folder with a "layout" file and the device pictures it
// names. Skins are only ever read.
struct DeviceSkin {
    std::string id;  // the folder name; a folding device's closed variant ends in "_closed"
    std::filesystem::path backImagePath;                    // device body, screen see-through
    std::optional<std::filesystem::path> overlayImagePath;  // drawn over the screen (corners, camera)
    Size canvasSize;                                        // background image pixels
    Rect screenRect;                                        // the display on the canvas, y down
    std::optional<double> cornerRadius;
    ScreenRotation rotation = ScreenRotation::natural;

    // The skin described by a parsed layout, with its pictures inside `folder`; nothing
    // when a required entry is missing, a size is not finite and positive, a position or
    // the corner radius is not finite (or the radius negative), the skin has an onion
    // layer or rotates its layout, or the background picture is missing or lies outside
    // the folder.
    static std::optional<DeviceSkin> fromLayout(std::string id, const std::filesystem::path& folder,
                                                const SkinLayoutNode& root);
    // Reads and parses `folder`/layout: a regular file of at most 1 MiB.
    static std::optional<DeviceSkin> load(std::string id, const std::filesystem::path& folder);
    // The folder's own skin, else its "default" and "closed" variants.
    static std::vector<DeviceSkin> skinsInFolder(const std::filesystem::path& folder);
    // The skins of every folder inside `root` (watch, TV and car skins left out), sorted
    // by id in file-manager order.
    static std::vector<DeviceSkin> skinsInRoot(const std::filesystem::path& root);
    // The SDK skins folders to scan, in order: $ANDROID_HOME/skins, $ANDROID_SDK_ROOT/skins,
    // ~/Android/Sdk/skins. Existence is the caller's to check.
    static std::vector<std::filesystem::path> sdkSkinRoots(const std::map<std::string, std::string>& environment,
                                                           const std::filesystem::path& home);
    // The same from this process's environment and home folder.
    static std::vector<std::filesystem::path> sdkSkinRootsOfProcess();

    // Naming and matching (SkinNaming.cpp).
    // "pixel_9_pro_xl" → "Pixel 9 Pro XL", "pixel_fold_closed" → "Pixel Fold (Closed)".
    static std::string displayName(std::string_view id);
    // "Pixel 8 Pro" → "pixel_8_pro": the id a skin of that model has.
    static std::string modelKey(std::string_view modelName);
    // The skin for a frame choice, a phone model and a video aspect (width ÷ height): the
    // chosen or the model's skin (then its closed variant) whose screen fits the aspect.
    static std::optional<DeviceSkin> matching(const FrameSelection& selection,
                                              const std::optional<std::string>& modelName,
                                              const std::vector<DeviceSkin>& skins, double aspect);
    // The skins whose screen is within 2 % of the aspect, in order.
    static std::vector<DeviceSkin> filterByAspect(const std::vector<DeviceSkin>& skins, double aspect);
    bool fitsAspect(double aspect) const;

    // The canvas as seen in the skin's rotation: sideways turns swap its sides.
    Size orientedCanvasSize() const;
    // The skin turned from its natural form; a turned skin, or `natural`, returns itself.
    DeviceSkin rotated(ScreenRotation to) const;

    friend bool operator==(const DeviceSkin&, const DeviceSkin&) = default;
};

// `name` resolved inside `folder`, when it names an existing file there: absolute names,
// ".." and symbolic links that lead out of the folder give nothing.
std::optional<std::filesystem::path> fileInsideFolder(const std::filesystem::path& folder, const std::string& name);

}  // namespace mirovan
