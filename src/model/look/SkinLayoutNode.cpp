/*
 * Turns layout text into a tree of nodes in two passes, then answers lookups on it. The text is
 * first cut into tokens, with each brace a token of its own; a recursive pass then consumes them
 * through one shared index, one call per block. A failure in either pass discards the whole
 * result, so a partial tree is not returned. Node pointers from lookups point into the tree itself
 * and must not outlive it.
 */
#include "model/look/SkinLayoutNode.h"

#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/core/TextScanning.h"
#include "platform/core/UTF8CodePoints.h"

namespace mirovan {

namespace {

bool isWhitespace(char32_t c) {
    switch (c) {
    case U' ': case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::optional<std::vector<std::string>> tokenize(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    // The empty check keeps runs of blanks, or a blank beside a brace, from producing empty
    // tokens.
    const auto flush = [&] {
        if (!current.empty())
            tokens.push_back(std::exchange(current, {}));
    };
    size_t at = 0;
    while (at < text.size()) {
        // `nextCodePoint` moves `at` past the character, so `start` to `at` spans its original
        // bytes, which are copied unchanged.
        const size_t start = at;
        const auto c = nextCodePoint(text, at);
        if (!c)
            return std::nullopt;
        // A brace ends the token before it even without a blank: "a{b" gives "a", "{" and "b".
        if (*c == U'{' || *c == U'}') {
            flush();
            tokens.emplace_back(1, static_cast<char>(*c));
        } else if (isWhitespace(*c)) {
            flush();
        } else {
            current.append(text.substr(start, at - start));
        }
    }
    flush();
    return tokens;
}

// Deeper nesting is refused: the file comes from disk we do not control, and building,
// comparing and freeing the nodes all recurse once per level.
constexpr int kMaxDepth = 512;

// Reads entries into `node` until a "}" (consumed) or, at the top level, the end.
bool parseBlock(const std::vector<std::string>& tokens, size_t& at, SkinLayoutNode& node, int depth) {
    const bool topLevel = depth == 0;
    if (depth > kMaxDepth)
        return false;
    while (at < tokens.size()) {
        const std::string& key = tokens[at];
        if (key == "}") {
            if (topLevel)
                return false;
            ++at;
            return true;
        }
        if (key == "{" || at + 1 >= tokens.size())
            return false;
        const std::string& next = tokens[at + 1];
        at += 2;
        if (next == "}")
            return false;
        if (next == "{") {
            // The child is filled apart and stored only once its block has closed, so a repeated
            // key replaces the earlier block instead of merging with it.
            SkinLayoutNode child;
            if (!parseBlock(tokens, at, child, depth + 1))
                return false;
            node.children[key] = std::move(child);
        } else {
            node.values[key] = next;
        }
    }
    return topLevel;  // a nested block that reaches the end was never closed
}

}  // namespace

std::optional<SkinLayoutNode> SkinLayoutNode::parse(std::string_view text) {
    const auto tokens = tokenize(text);
    if (!tokens)
        return std::nullopt;
    SkinLayoutNode root;
    size_t at = 0;
    if (!parseBlock(*tokens, at, root, 0))
        return std::nullopt;
    return root;
}

// An empty path returns this node itself.
const SkinLayoutNode* SkinLayoutNode::nodeAtPath(const std::vector<std::string>& path) const {
    const SkinLayoutNode* node = this;
    for (const auto& key : path) {
        const auto found = node->children.find(key);
        if (found == node->children.end())
            return nullptr;
        node = &found->second;
    }
    return node;
}

std::optional<double> SkinLayoutNode::number(const std::string& key) const {
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    return parseWholeCNumber(found->second);
}

// The map is walked in key order, so among children sharing a name the one with the smallest key
// wins.
const SkinLayoutNode* SkinLayoutNode::partNamed(std::string_view name) const {
    for (const auto& [key, child] : children) {
        const auto found = child.values.find("name");
        if (found != child.values.end() && found->second == name)
            return &child;
    }
    return nullptr;
}

}  // namespace mirovan
