#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// Which phone frame the stage draws: a named device skin, the automatic choice, or the
// drawn generic bezel. JSON is one string: "auto", "generic" or "skin:" + identifier.
struct FrameSelection {
    enum class Kind { skin, automatic, generic };

    Kind kind = Kind::automatic;
    std::string skinID;  // only for Kind::skin; may be empty

    static FrameSelection skin(std::string id) { return {Kind::skin, std::move(id)}; }
    static FrameSelection automatic() { return {Kind::automatic, {}}; }
    static FrameSelection generic() { return {Kind::generic, {}}; }

    std::string text() const;
    // "generic" and "skin:…" exactly; any other text (including "auto") is automatic.
    static FrameSelection fromText(const std::string& text);

    friend bool operator==(const FrameSelection& a, const FrameSelection& b) {
        return a.kind == b.kind && (a.kind != Kind::skin || a.skinID == b.skinID);
    }
};

template <>
struct JsonCoder<FrameSelection> {
    static FrameSelection decode(JsonNode json);
    static Json encode(const FrameSelection& selection) { return selection.text(); }
};

}  // namespace mirovan

template <>
struct std::hash<mirovan::FrameSelection> {
    size_t operator()(const mirovan::FrameSelection& selection) const noexcept {
        return std::hash<std::string>()(selection.text());
    }
};
