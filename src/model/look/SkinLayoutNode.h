#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// The parsed form of an emulator skin's "layout" file: whitespace-separated tokens where
// each entry is "key value" or "key { … }". There is no quoting or comment syntax. A key
// may appear both as a value and as a block; a later entry replaces an earlier one of
// the same kind.
struct SkinLayoutNode {
    std::map<std::string, std::string> values;
    std::map<std::string, SkinLayoutNode> children;

    // The root block, or nothing when the text is not valid UTF-8, breaks the grammar or
    // nests blocks more than 512 deep.
    static std::optional<SkinLayoutNode> parse(std::string_view text);

    // Follows `children` key by key.
    const SkinLayoutNode* nodeAtPath(const std::vector<std::string>& path) const;
    // The whole value read as a C-locale floating-point number (strtod's forms, no
    // leading blank, nothing left over); nothing when missing or not a number.
    std::optional<double> number(const std::string& key) const;
    // Any child whose "name" value equals `name`.
    const SkinLayoutNode* partNamed(std::string_view name) const;

    friend bool operator==(const SkinLayoutNode&, const SkinLayoutNode&) = default;
};

}  // namespace mirovan
