/*
 * Turns short texts into trimmed views, pieces, decoded bytes and numbers, reporting malformed
 * input as an empty optional. The numeric readers share one table of digit values: a digit check
 * runs first, then the conversion, and the signed reader strips a sign before using the unsigned
 * one. Trimming and splitting return views into the caller's characters, so those must outlive the
 * results.
 */
#include "platform/core/TextScanning.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <limits>

namespace mirovan {

namespace {

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    // Text made up only of the given characters, or empty, yields an empty view; the length below
    // would have no valid start.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any base, so a non-digit fails every "value < base" test without a check of its
    // own.
    return std::numeric_limits<int>::max();
}

int hexValue(char c) {
    const int value = digitValue(c);
    return value < 16 ? value : -1;
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both hex digits must be present: in "%4" the index is 0 and 0 + 2 reaches the size of 2,
        // so the escape is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "%". "%41" gives 4 * 16 + 1 = 65,
        // the byte "A".
        i += 2;
    }
    return decoded;
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const auto at = text.find(separator);
        // A separator at the front means an empty piece. "a,,b" gives "a", then skips ",b" to "b".
        if (at != 0)
            pieces.push_back(text.substr(0, at));
        // Must come before the removal: npos + 1 wraps to 0, which would remove nothing and loop
        // forever.
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return pieces;
}

std::string_view trimmedBlanks(std::string_view text) { return trimmed(text, " \t"); }

std::string_view trimmedWhitespace(std::string_view text) { return trimmed(text, " \t\n\v\f\r"); }

std::string asciiLowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool takeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-'))
        return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

bool isDigits(std::string_view text, int base) {
    if (text.empty())
        return false;
    for (char c : text)
        if (digitValue(c) >= base)
            return false;
    return true;
}

std::optional<uint64_t> parseDigits(std::string_view text, int base) {
    if (!isDigits(text, base))
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The digits are already checked, so what is caught here is chiefly a value beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseWholeCNumber(std::string_view text) {
    // strtod skips leading white space by itself, so it is refused beforehand; the range from tab
    // to carriage return covers the other blanks.
    if (text.empty() || text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (!cLocale)
        return std::nullopt;
    // strtod needs a terminating null, which a view does not promise.
    const std::string owned(text);
    char* end = nullptr;
    const double value = strtod_l(owned.c_str(), &end, cLocale);
    // Trailing characters, text that is no number and an embedded null all stop the scan before
    // the end.
    if (end != owned.c_str() + owned.size())
        return std::nullopt;
    return value;
}

std::optional<int64_t> parseWholeInteger(std::string_view text, int base) {
    // Only one sign is taken, so "+-5" leaves "-5", which fails as digits.
    const bool negative = takeSign(text);
    const auto magnitude = parseDigits(text, base);
    if (!magnitude)
        return std::nullopt;
    constexpr uint64_t maxPositive = std::numeric_limits<int64_t>::max();
    if (negative) {
        if (*magnitude > maxPositive + 1)
            return std::nullopt;
        // The lowest value has a magnitude one above the highest, 9223372036854775808, and cannot
        // be made by negating an int64_t.
        return *magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min()
                                             : -static_cast<int64_t>(*magnitude);
    }
    if (*magnitude > maxPositive)
        return std::nullopt;
    return static_cast<int64_t>(*magnitude);
}

}  // namespace mirovan
