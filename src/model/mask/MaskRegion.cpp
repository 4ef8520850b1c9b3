/*
 * Converts masks, their keyframes and their text margins to and from JSON. Decoding reads the
 * known fields by name, fills in defaults for the optional ones and sets unrecognised keys aside
 * in the mask; encoding writes those back under the known fields, so they survive a load and save.
 * The two directions must use the same key names.
 */
#include "model/mask/MaskRegion.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

MaskKey JsonCoder<MaskKey>::decode(JsonNode json) {
    JsonObjectReader reader(json, "MaskKey");
    // A key stored without isGuess counts as seen.
    return {reader.required<double>("time"), reader.required<Rect>("rect"), reader.optional<bool>("isGuess", false)};
}

Json JsonCoder<MaskKey>::encode(const MaskKey& key) {
    return JsonObjectWriter().set("time", key.time).set("rect", key.rect).set("isGuess", key.isGuess).take();
}

TextMargins JsonCoder<TextMargins>::decode(JsonNode json) {
    JsonObjectReader reader(json, "TextMargins");
    // All four sides are required: a mask may lack margins as a whole, but not in part.
    return {reader.required<double>("left"), reader.required<double>("top"), reader.required<double>("right"),
            reader.required<double>("bottom")};
}

Json JsonCoder<TextMargins>::encode(const TextMargins& margins) {
    return JsonObjectWriter()
        .set("left", margins.left)
        .set("top", margins.top)
        .set("right", margins.right)
        .set("bottom", margins.bottom)
        .take();
}

MaskRegion JsonCoder<MaskRegion>::decode(JsonNode json) {
    JsonObjectReader reader(json, "MaskRegion");
    MaskRegion mask;
    mask.id = readId(reader);
    mask.start = reader.required<double>("start");
    mask.end = reader.required<double>("end");
    mask.rect = reader.required<Rect>("rect");
    mask.style = reader.required<MaskStyle>("style");
    // The fallbacks here and below repeat the member defaults of MaskRegion, so a changed default
    // has to be changed in both places.
    mask.strength = reader.optional<double>("strength", 0.6);
    mask.roundness = reader.optional<double>("roundness", 0.25);
    mask.softEdge = reader.optional<bool>("softEdge", true);
    mask.transition = reader.optional<MaskTransition>("transition", MaskTransition::none);
    // An empty list becomes a MaskKeys without an array, so a missing track and an empty one
    // decode to equal masks.
    mask.track = reader.optional<std::vector<MaskKey>>("track", {});
    mask.shapeFile = readOptionalFileName(reader, "shapeFile");
    mask.shapePrompt = reader.optional<SmartMaskPrompt>("shapePrompt");
    mask.shapeFixes = reader.optional<std::vector<SmartMaskPrompt>>("shapeFixes", {});
    mask.textTarget = reader.optional<std::string>("textTarget");
    mask.textMargins = reader.optional<TextMargins>("textMargins");
    mask.followGroup = reader.optional<Uuid>("followGroup");
    // A newly added field must also be listed in kCodingKeys, or its key would be collected as
    // unknown too.
    mask.unknownKeys = collectUnknownKeys(json, MaskRegion::kCodingKeys);
    return mask;
}

Json JsonCoder<MaskRegion>::encode(const MaskRegion& mask) {
    JsonObjectWriter writer;
    // The plain members are written even when they hold their defaults, so a stored mask does not
    // depend on the fallbacks in decode.
    writer.set("id", mask.id)
        .set("start", mask.start)
        .set("end", mask.end)
        .set("rect", mask.rect)
        .set("style", mask.style)
        .set("strength", mask.strength)
        .set("roundness", mask.roundness)
        .set("softEdge", mask.softEdge)
        .set("transition", mask.transition)
        .set("track", mask.track.keys())
        .setOptional("shapeFile", mask.shapeFile)
        .setOptional("shapePrompt", mask.shapePrompt)
        .set("shapeFixes", mask.shapeFixes)
        .setOptional("textTarget", mask.textTarget)
        .setOptional("textMargins", mask.textMargins)
        .setOptional("followGroup", mask.followGroup);
    Json json = writer.take();
    // Kept keys first, so that a known key always wins; they never share a name anyway.
    Json object = Json::object();
    mask.unknownKeys.encode(object);
    object.update(json);
    return object;
}

}  // namespace mirovan
