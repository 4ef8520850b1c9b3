/*
 * Reduces a path description to the box around its points without building or flattening curves.
 * The text is first cut into command letters and number strings; a walk then keeps the current
 * command, the current point and the start of the subpath, and takes as many numbers as each
 * command needs. Points go into a growing box, which is returned as far as it got when the walk
 * stops.
 */
#include "model/look/CutoutPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Grows to hold each added point. The empty optional tells "no point yet" from a box of zero size,
// so the origin is not included by accident.
struct Bounds {
    std::optional<Rect> rect;
    void add(Point p) {
        if (!rect) {
            rect = Rect{p, {0, 0}};
            return;
        }
        const double minX = std::min(rect->minX(), p.x), minY = std::min(rect->minY(), p.y);
        const double maxX = std::max(rect->maxX(), p.x), maxY = std::max(rect->maxY(), p.y);
        rect = Rect{{minX, minY}, {maxX - minX, maxY - minY}};
    }
};

}  // namespace

std::vector<std::string> tokenizeCutoutSpec(std::string_view spec) {
    std::vector<std::string> tokens;
    std::string buffer;
    const auto flush = [&] {
        if (!buffer.empty())
            tokens.push_back(std::exchange(buffer, {}));
    };
    for (char c : spec) {
        // A lower case 'e' belongs to a number as its exponent; other letters become tokens of
        // their own, even without separators around them.
        if (isLetter(c) && c != 'e') {
            flush();
            tokens.emplace_back(1, c);
        } else if (c == '-') {
            // A minus sign also separates numbers, except right after an exponent: "10-5" gives
            // "10" and "-5", while "1e-3" stays one token.
            if (!buffer.empty() && buffer.back() != 'e') {
                flush();
                buffer = "-";
            } else {
                buffer += '-';
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e') {
            buffer += c;
        } else {
            flush();
        }
    }
    flush();
    return tokens;
}

std::optional<std::vector<double>> takeNumbers(size_t count, const std::vector<std::string>& tokens, size_t& cursor) {
    // Clamping the cursor keeps the unsigned subtraction from wrapping when it is already past the
    // end.
    if (tokens.size() - std::min(cursor, tokens.size()) < count)
        return std::nullopt;
    std::vector<double> numbers;
    for (size_t i = 0; i < count; ++i)
        if (auto value = parseWholeCNumber(tokens[cursor + i]))
            numbers.push_back(*value);
    if (numbers.size() != count)
        return std::nullopt;
    cursor += count;
    return numbers;
}

std::optional<Rect> cutoutPathFromSpec(std::string_view spec) {
    const auto tokens = tokenizeCutoutSpec(spec);
    char command = 'M';
    Point current{0, 0};
    Point subpathStart{0, 0};
    Bounds bounds;
    size_t cursor = 0;
    while (cursor < tokens.size()) {
        const std::string& token = tokens[cursor];
        if (token.size() == 1 && isLetter(token[0])) {
            command = token[0];
            ++cursor;
            if (command == 'z' || command == 'Z')
                current = subpathStart;
            continue;
        }
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        // A copy taken before the segment moves the current point, so control points and end point
        // of a relative curve all count from the segment's start.
        const Point base = relative ? current : Point{0, 0};
        const auto at = [&base](double x, double y) { return Point{base.x + x, base.y + y}; };
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        size_t count;
        switch (kind) {
        case 'M': case 'L': case 'T': count = 2; break;
        case 'H': case 'V': count = 1; break;
        case 'C': count = 6; break;
        case 'S': case 'Q': count = 4; break;
        case 'A': count = 7; break;
        // Also reached by numbers after Z. Nothing would consume them, so going on would loop
        // forever.
        default: return bounds.rect;
        }
        const auto n = takeNumbers(count, tokens, cursor);
        if (!n)
            break;
        const auto& v = *n;
        switch (kind) {
        case 'M':
            current = subpathStart = at(v[0], v[1]);
            bounds.add(current);
            // Further pairs after a move are lines and must not move the subpath start: in "M0,0
            // 10,0 Z" the Z returns to 0,0.
            command = relative ? 'l' : 'L';
            break;
        case 'L':
        case 'T':
            current = at(v[0], v[1]);
            bounds.add(current);
            break;
        case 'H':
            current.x = v[0] + (relative ? current.x : 0);
            bounds.add(current);
            break;
        case 'V':
            current.y = v[0] + (relative ? current.y : 0);
            bounds.add(current);
            break;
        case 'C':
            bounds.add(at(v[0], v[1]));
            bounds.add(at(v[2], v[3]));
            current = at(v[4], v[5]);
            bounds.add(current);
            break;
        case 'S':
        case 'Q':
            bounds.add(at(v[0], v[1]));
            current = at(v[2], v[3]);
            bounds.add(current);
            break;
        case 'A': {
            // Rotation and the two flags (v[2] to v[4]) are not used. From 0,0 with radii 5,5 to
            // 10,0 the midpoint is 5,0 and the box runs from 0,-5 to 10,5.
            const Point end = at(v[5], v[6]);
            const Point mid{(current.x + end.x) / 2, (current.y + end.y) / 2};
            const double rx = std::fabs(v[0]), ry = std::fabs(v[1]);
            bounds.add({mid.x - rx, mid.y - ry});
            bounds.add({mid.x + rx, mid.y + ry});
            current = end;
            bounds.add(end);
            break;
        }
        }
    }
    return bounds.rect;
}

}  // namespace mirovan
