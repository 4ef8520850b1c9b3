/*
 * Copies the reusable fields between a preset and a full look, and converts presets to and from
 * JSON. One list of key, preset field and look field drives all four operations, each passing its
 * own visitor, so a field added to the list is copied, decoded and encoded alike. The motion index
 * stays outside the list because it is optional in the preset but not in the look, and each
 * operation treats it separately.
 */
#include "model/look/LookPreset.h"

namespace mirovan {

namespace {

// The preset's fields with their JSON keys, in table order; `Look` is a preset or a look.
template <class Preset, class Look, class Visit>
void visitShared(Preset& preset, Look& look, Visit&& visit) {
    // The keys are the look file's format: renaming a required one makes files saved earlier fail
    // to decode.
    visit("backgroundKind", preset.backgroundKind, look.backgroundKind);
    visit("wallpaperBlur", preset.wallpaperBlur, look.wallpaperBlur);
    visit("ambientIntensity", preset.ambientIntensity, look.ambientIntensity);
    visit("ambientStyle", preset.ambientStyle, look.ambientStyle);
    visit("ambientBase", preset.ambientBase, look.ambientBase);
    visit("gradientIndex", preset.gradientIndex, look.gradientIndex);
    visit("color", preset.color, look.color);
    visit("imagePath", preset.imagePath, look.imagePath);
    visit("stagePhoneScale", preset.stagePhoneScale, look.stagePhoneScale);
    visit("stagePhoneOffset", preset.stagePhoneOffset, look.stagePhoneOffset);
    visit("shadowIntensity", preset.shadowIntensity, look.shadowIntensity);
    visit("canvasAspect", preset.canvasAspect, look.canvasAspect);
    visit("frameSelection", preset.frameSelection, look.frameSelection);
    visit("genericFrame", preset.genericFrame, look.genericFrame);
    visit("showsFrontCamera", preset.showsFrontCamera, look.showsFrontCamera);
    visit("showsTouches", preset.showsTouches, look.showsTouches);
    visit("touchStyle", preset.touchStyle, look.touchStyle);
    visit("touchColor", preset.touchColor, look.touchColor);
    visit("adaptsTouchColor", preset.adaptsTouchColor, look.adaptsTouchColor);
    visit("smoothsPointer", preset.smoothsPointer, look.smoothsPointer);
}

}  // namespace

LookPreset LookPreset::from(const Appearance& look) {
    LookPreset preset;
    visitShared(preset, look, [](const char*, auto& mine, const auto& theirs) { mine = theirs; });
    preset.motionIndex = look.motionIndex;
    return preset;
}

Appearance LookPreset::applied(Appearance look) const {
    // The same list runs the other way here. `look` is a by-value copy, so fields outside the list
    // keep its values and the caller's object is untouched.
    visitShared(*this, look, [](const char*, const auto& mine, auto& theirs) { theirs = mine; });
    look.motionIndex = motionIndex.value_or(0);
    return look;
}

LookPreset JsonCoder<LookPreset>::decode(JsonNode json) {
    JsonObjectReader reader(json, "LookPreset");
    LookPreset preset;
    // Only fills the visitor's look side; its values are never read.
    Appearance unused;
    visitShared(preset, unused, [&](const char* key, auto& field, const auto&) {
        using Field = std::decay_t<decltype(field)>;
        // The field's type decides, not its key, so another optional string added to the list
        // would also be allowed to be absent.
        if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            field = reader.optional<std::string>(key);
        else
            field = reader.required<Field>(key);
    });
    preset.motionIndex = reader.optional<int>("motionIndex");
    return preset;
}

Json JsonCoder<LookPreset>::encode(const LookPreset& preset) {
    JsonObjectWriter writer;
    Appearance unused;
    visitShared(preset, unused, [&](const char* key, const auto& field, const auto&) {
        using Field = std::decay_t<decltype(field)>;
        // Must pick the same fields as the test in decode, so that one allowed to be empty here is
        // also accepted on reading.
        if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            writer.setOptional(key, field);
        else
            writer.set(key, field);
    });
    writer.setOptional("motionIndex", preset.motionIndex);
    return writer.take();
}

}  // namespace mirovan
