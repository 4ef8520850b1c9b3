/*
 * Turns the arguments of a look change into edits of one project's look and a sentence naming what
 * changed. The arguments are applied one by one to a copy of the project's edits, and each applied
 * one adds a short text to a list. The copy is stored only when none was refused and the list
 * isn't empty, so a call either takes effect as a whole or leaves the project as it was. Names and
 * colors that aren't known are refused, while amounts out of range are moved to the nearest limit.
 */
#include "agent/tools/project/LookTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "agent/server/ToolArguments.h"
#include "model/look/GradientPreset.h"
#include "model/look/MotionPreset.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

// The shortest decimal that reads back the same, always with a fraction ("1.0").
std::string fractional(double value) {
    // A whole number gets its fraction, 1 becoming "1.0"; 0.85 and forms with an exponent stay as
    // they are.
    std::string text = formatShortest(value);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// A background preset chosen by its number 1…count (truncated), which also switches the
// background to that kind; the refusal when the number is out of range.
std::optional<std::string> applyPreset(const JSONValue& arguments, std::string_view key, std::size_t count, int& index,
                                       BackgroundKind kind, Appearance& look, std::vector<std::string>& changes) {
    const auto number = numberArgument(arguments, key);
    if (!number)
        return std::nullopt;
    const double whole = std::trunc(*number);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. With
    // 2.9 the number is 2 and the stored index 1; 0.9 becomes 0 and is refused.
    if (!(whole >= 1 && whole <= static_cast<double>(count)))
        return std::string(key) + " must be 1-" + std::to_string(count) + ".";
    index = static_cast<int>(whole) - 1;
    look.backgroundKind = kind;
    changes.push_back(std::string(key) + " " + std::to_string(index + 1));
    return std::nullopt;
}

// Two layers tell three cases apart: the outer one is empty when the argument is absent, the inner
// one when its text names no value of the enum.
template <TextEnum E>
std::optional<std::optional<E>> enumArgument(const JSONValue& arguments, std::string_view key) {
    auto text = stringArgument(arguments, key);
    if (!text)
        return std::nullopt;
    return fromRawText<E>(*text);
}

}  // namespace

// Writes each setting as soon as it is read, so after a refusal `look` may already hold the
// earlier ones and the caller has to drop it. The order counts: `gradient`, `motion` and `ambient`
// each set the background kind, so a call with background "color" and gradient 2 ends on the
// gradient.
LookChanges applyLookArguments(const JSONValue& arguments, Appearance& look) {
    std::vector<std::string> changes;

    if (auto background = enumArgument<BackgroundKind>(arguments, "background")) {
        // An image is a known kind but refused like an unknown one, as no argument here can name
        // the picture.
        if (!*background || **background == BackgroundKind::image)
            return "background must be wallpaper, gradient, motion, color or ambient.";
        look.backgroundKind = **background;
        changes.push_back("background " + std::string(rawText(**background)));
    }
    if (auto refusal = applyPreset(arguments, "gradient", GradientPreset::all().size(), look.gradientIndex,
                                   BackgroundKind::gradient, look, changes))
        return *refusal;
    if (auto refusal = applyPreset(arguments, "motion", MotionPreset::all().size(), look.motionIndex,
                                   BackgroundKind::motion, look, changes))
        return *refusal;
    if (auto text = stringArgument(arguments, "color")) {
        auto color = RGBAColor::fromHex(*text);
        if (!color)
            return "color must be a hex color like #1C1C21.";
        // Fills both places that keep a base color and leaves the background kind alone, unlike
        // the presets above.
        look.color = *color;
        look.ambientBase = *color;
        changes.push_back("color " + color->hex());
    }
    if (auto ambient = enumArgument<AmbientStyle>(arguments, "ambient")) {
        if (!*ambient)
            return "ambient must be glow or fill.";
        look.ambientStyle = **ambient;
        look.backgroundKind = BackgroundKind::ambient;
        changes.push_back("ambient " + std::string(rawText(**ambient)));
    }
    if (auto blur = numberArgument(arguments, "background_blur")) {
        // 55 is stored and reported as 40; 12.7 is stored in full and reported as 12.
        look.wallpaperBlur = std::clamp(*blur, 0.0, 40.0);
        changes.push_back("background blur " + std::to_string(static_cast<int>(look.wallpaperBlur)));
    }
    if (auto size = numberArgument(arguments, "phone_size")) {
        look.stagePhoneScale = std::clamp(*size, 0.5, 0.95);
        changes.push_back("phone size " + fractional(look.stagePhoneScale));
    }
    if (auto shadow = numberArgument(arguments, "shadow")) {
        look.shadowIntensity = std::clamp(*shadow, 0.0, 1.0);
        changes.push_back("shadow " + fractional(look.shadowIntensity));
    }
    if (auto depth = numberArgument(arguments, "zoom_depth")) {
        look.zoomDepth = std::clamp(*depth, 1.3, 3.0);
        changes.push_back("zoom depth " + fractional(look.zoomDepth));
    }
    if (auto feel = enumArgument<CameraFeel>(arguments, "camera_feel")) {
        if (!*feel)
            return "camera_feel must be cinematic, balanced or snappy.";
        look.cameraFeel = **feel;
        changes.push_back("camera " + std::string(rawText(**feel)));
    }
    if (auto style = enumArgument<TouchStyle>(arguments, "touch_style")) {
        if (!*style)
            return "touch_style must be ring, soft, glow or dot.";
        look.touchStyle = **style;
        changes.push_back("touches " + std::string(rawText(**style)));
    }
    if (auto text = stringArgument(arguments, "touch_color")) {
        auto color = RGBAColor::fromHex(*text);
        if (!color)
            return "touch_color must be a hex color like #FFFFFF.";
        look.touchColor = *color;
        // A given color replaces the adapting one, so the flag goes off with it.
        look.adaptsTouchColor = false;
        changes.push_back("touch color " + color->hex());
    }
    if (auto shows = flagArgument(arguments, "shows_touches")) {
        look.showsTouches = *shows;
        changes.push_back(std::string("touches ") + (*shows ? "shown" : "hidden"));
    }
    if (auto entrance = enumArgument<PhoneEntrance>(arguments, "entrance")) {
        if (!*entrance)
            return "entrance must be blurRise, blurZoom or fly.";
        look.phoneEntrance = **entrance;
        changes.push_back("entrance " + std::string(rawText(**entrance)));
    }
    return changes;
}

MCPToolResult setProjectLook(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    try {
        ProjectEdits edits = access.currentEdits(*bundle);
        const LookChanges changes = applyLookArguments(arguments, edits.look);
        if (const auto* refusal = std::get_if<std::string>(&changes))
            return MCPToolResult::error(*refusal);
        const auto& list = std::get<std::vector<std::string>>(changes);
        // Nothing recognised in the call counts as a mistake, and the project isn't written.
        if (list.empty())
            return MCPToolResult::error("Pass at least one setting to change.");
        access.storeEdits(edits, *bundle);
        std::string joined;
        for (const std::string& change : list)
            joined += (joined.empty() ? "" : ", ") + change;
        return MCPToolResult::text("Updated " + projectName(*bundle) + ": " + joined + ".");
    } catch (const std::exception& error) {
        return MCPToolResult::error(std::string("Could not change the look: ") + error.what());
    }
}

}  // namespace mirovan
