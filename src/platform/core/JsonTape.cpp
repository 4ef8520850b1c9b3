#include "platform/core/JsonTape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/core/JsonDocument.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

using Tag = JsonTape::Tag;
constexpr unsigned kTagBits = JsonTape::kTagBits;

// A payload has 29 bits: string offsets and reaches stay below that for any text up to
// this size.
constexpr std::size_t kMaxTextSize = (std::size_t(1) << (32 - kTagBits)) - 64;

// A container's word holds its reach (in words) and count when both are small; bit 0 of
// the payload says whether it holds an index into the wide containers instead.
constexpr unsigned kCountBits = 12;
constexpr unsigned kReachBits = 16;
static_assert(1 + kCountBits + kReachBits <= 32 - kTagBits);

// A whole number in this range is held in its word.
constexpr int64_t kSmallIntegerLimit = int64_t(1) << (32 - kTagBits - 1);

// A number of few digits times a small power of ten is held in its word (bit 0 set, then
// the sign, the power, the digits), read back as one division or multiplication.
constexpr unsigned kShortPowerBits = 5;
constexpr int kShortPowerLimit = 15;
constexpr unsigned kShortDigitBits = 32 - kTagBits - 2 - kShortPowerBits;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The payloads of the literals.
constexpr uint32_t kNull = 0, kFalse = 1, kTrue = 2;

// A string's bytes are led by their length: one byte below this, else this byte and four.
constexpr unsigned char kLongStringMark = 0xFF;

constexpr std::string_view kEmpty = "not valid JSON: the text is empty";
constexpr std::string_view kTooDeep = "JSON is nested deeper than 512 levels";
constexpr std::string_view kBadEscape = "not valid JSON: a text value has a malformed escape";
constexpr std::string_view kControlCharacter = "not valid JSON: a text value holds a control character";
constexpr std::string_view kUnclosedString = "not valid JSON: a text value is not closed";
constexpr std::string_view kBadWord = "not valid JSON: a word other than true, false or null";
constexpr std::string_view kBadNumber = "not valid JSON: a malformed number, or one too large for a double";
constexpr std::string_view kNotUtf8 = "not valid JSON: the text is not UTF-8";
constexpr std::string_view kTooLarge = "not valid JSON: the text is too large";
constexpr std::string_view kOutOfMemory = "not enough memory to read the JSON text";
constexpr std::string_view kPunctuation =
    "not valid JSON: a comma, colon, bracket or brace is missing or out of place";

[[noreturn]] void fail(std::string_view sentence) { throw JsonParseError(std::string(sentence)); }

constexpr uint32_t word(Tag tag, uint32_t payload) { return payload << kTagBits | static_cast<uint32_t>(tag); }

inline bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// What may follow a number or a word.
inline bool endsValue(char c) {
    return isWhitespace(c) || c == ',' || c == ']' || c == '}' || c == ':' || c == '[' || c == '{';
}

// The length of the UTF-8 sequence starting at `at`, or 0 when it is malformed, overlong,
// a surrogate or beyond U+10FFFF.
std::size_t utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = *at;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (static_cast<std::size_t>(end - at) < length || at[1] < low || at[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at[i] < 0x80 || at[i] > 0xBF)
            return 0;
    return length;
}

// Faults that spoil the whole text are named before any other, wherever they are: a string
// left open, a control character in a string, bytes that are not UTF-8.
std::optional<std::string_view> wholeTextFault(std::string_view text) {
    bool inString = false, controlCharacter = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            ++i;
        else if (c == '"')
            inString = !inString;
        else if (inString && c < 0x20)
            controlCharacter = true;
    }
    if (inString)
        return kUnclosedString;
    if (controlCharacter)
        return kControlCharacter;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = utf8SequenceLength(at, end);
        if (length == 0)
            return kNotUtf8;
        at += length;
    }
    return std::nullopt;
}

char* appendUtf8(char* out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | codePoint >> 6);
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | codePoint >> 12);
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | codePoint >> 18);
        *out++ = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Bytes a string copies as they are.
constexpr std::array<bool, 256> kPlainStringBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

// Writes the record of one text, checking it on the way. Each value's word is written when
// the value starts; a container's is filled in when it closes.
class JsonTape::Writer {
public:
    Writer(std::string_view text, JsonTape& tape)
        : m_at(text.data()), m_end(text.data() + text.size()), m_tape(tape), m_words(tape.m_words.get()),
          m_strings(tape.m_strings.get()), m_wideContainers(tape.m_wideContainers) {}

    void write() {
        skipWhitespace();
        if (m_at == m_end)
            fail(kEmpty);
        for (;;) {
            if (!beginValue())
                continue;
            // The value is whole: close every container that ends with it.
            for (;;) {
                skipWhitespace();
                if (m_depth == 0) {
                    if (m_at != m_end)
                        fail(kPunctuation);
                    // Malformed text is named first, wherever it is.
                    if (m_repeatedKey)
                        throw JsonParseError(*m_repeatedKey);
                    return;
                }
                Open& open = m_open[m_depth - 1];
                ++open.count;
                if (m_at == m_end)
                    fail(kPunctuation);
                const char c = *m_at++;
                if (c == ',') {
                    skipWhitespace();
                    if (open.object)
                        key();
                    break;
                }
                if (c != (open.object ? '}' : ']'))
                    fail(kPunctuation);
                close();
            }
        }
    }

private:
    struct Open {
        uint32_t start;
        uint32_t count;
        uint32_t key;  // of an object: the word of the member's key being read
        bool object;
    };

    void skipWhitespace() {
        while (m_at != m_end && isWhitespace(*m_at))
            ++m_at;
    }

    // Starts the value at the current place; true when it is already whole (a scalar or an
    // empty container), false when a container opened whose first value comes next.
    bool beginValue() {
        if (m_at == m_end)
            fail(kPunctuation);
        switch (*m_at) {
        case '[':
        case '{': return open(*m_at == '{');
        case '"':
            ++m_at;
            string();
            return true;
        case 't': literal("true", kTrue); return true;
        case 'f': literal("false", kFalse); return true;
        case 'n': literal("null", kNull); return true;
        default:
            if (*m_at != '-' && !isDigit(*m_at))
                fail(kPunctuation);
            number();
            return true;
        }
    }

    bool open(bool object) {
        if (m_depth == kMaxJsonDepth)
            fail(kTooDeep);
        m_open[m_depth++] = {static_cast<uint32_t>(m_size), 0, 0, object};
        ++m_size;
        ++m_at;
        skipWhitespace();
        if (m_at != m_end && *m_at == (object ? '}' : ']')) {
            ++m_at;
            close();
            return true;
        }
        if (object)
            key();
        return false;
    }

    void close() {
        const Open open = m_open[--m_depth];
        const auto reach = static_cast<uint32_t>(m_size - open.start);
        const Tag tag = open.object ? Tag::Object : Tag::Array;
        if (reach < (1u << kReachBits) && open.count < (1u << kCountBits)) {
            m_words[open.start] = word(tag, reach << (kCountBits + 1) | open.count << 1);
        } else {
            m_words[open.start] = word(tag, static_cast<uint32_t>(m_wideContainers.size()) << 1 | 1);
            m_wideContainers.push_back({reach, open.count});
        }
        if (open.object && open.count > 1 && !m_repeatedKey)
            checkKeys(open);
    }

    // Documents are written with sorted keys, so each key is nearly always greater than
    // the one before, which proves it new; only an object out of order needs a set.
    void checkKeys(const Open& object) {
        std::size_t key = object.start + 1;
        std::string_view previous = m_tape.string(key);
        for (uint32_t member = 1; member < object.count; ++member) {
            key = m_tape.next(key + 1);
            const std::string_view current = m_tape.string(key);
            if (current <= previous)
                return checkKeysOutOfOrder(object);
            previous = current;
        }
    }

    void checkKeysOutOfOrder(const Open& object) {
        std::unordered_set<std::string_view> seen;
        for (std::size_t key = object.start + 1; key < m_size; key = m_tape.next(key + 1)) {
            if (!seen.insert(m_tape.string(key)).second) {
                m_repeatedKey = "the key \"" + shortenedForMessage(m_tape.string(key)) + "\" appears twice" + pathHere();
                return;
            }
        }
    }

    // " in " and the path from the root to the container just closed, or nothing for the root.
    std::string pathHere() const {
        std::string path;
        for (int level = 0; level < m_depth; ++level) {
            const Open& open = m_open[level];
            if (open.object) {
                if (!path.empty())
                    path += '.';
                path += shortenedForMessage(m_tape.string(open.key));
            } else {
                path += '[' + std::to_string(open.count) + ']';
            }
        }
        return path.empty() ? path : " in " + path;
    }

    void key() {
        if (m_at == m_end || *m_at != '"')
            fail(kPunctuation);
        ++m_at;
        m_open[m_depth - 1].key = static_cast<uint32_t>(m_size);
        string();
        skipWhitespace();
        if (m_at == m_end || *m_at != ':')
            fail(kPunctuation);
        ++m_at;
        skipWhitespace();
    }

    void literal(std::string_view text, uint32_t value) {
        if (static_cast<std::size_t>(m_end - m_at) < text.size() || std::string_view(m_at, text.size()) != text)
            fail(kBadWord);
        m_at += text.size();
        if (m_at != m_end && !endsValue(*m_at))
            fail(kBadWord);
        m_words[m_size++] = word(Tag::Literal, value);
    }

    // Called just past the opening quote.
    void string() {
        char* const lead = m_strings + m_stringSize;
        char* const first = lead + 1;
        char* out = first;
        for (;;) {
            // Runs of plain bytes, the usual content, first.
            while (m_at != m_end && kPlainStringBytes[static_cast<unsigned char>(*m_at)])
                *out++ = *m_at++;
            if (m_at == m_end)
                fail(kUnclosedString);
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                ++m_at;
                break;
            }
            if (c == '\\') {
                out = escape(out);
            } else if (c < 0x20) {
                fail(kControlCharacter);
            } else {
                const std::size_t length = utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_at),
                                                              reinterpret_cast<const unsigned char*>(m_end));
                if (length == 0)
                    fail(kNotUtf8);
                out = std::copy_n(m_at, length, out);
                m_at += length;
            }
        }
        const auto length = static_cast<uint32_t>(out - first);
        if (length < kLongStringMark) {
            *lead = static_cast<char>(length);
            m_stringSize += 1 + length;
        } else {
            std::memmove(first + 4, first, length);
            *lead = static_cast<char>(kLongStringMark);
            std::memcpy(first, &length, 4);
            m_stringSize += 5 + length;
        }
        m_words[m_size++] = word(Tag::String, static_cast<uint32_t>(lead - m_strings));
    }

    // Called at the backslash; writes what it stands for.
    char* escape(char* out) {
        ++m_at;
        if (m_at == m_end)
            fail(kUnclosedString);
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/': *out++ = c; return out;
        case 'b': *out++ = '\b'; return out;
        case 'f': *out++ = '\f'; return out;
        case 'n': *out++ = '\n'; return out;
        case 'r': *out++ = '\r'; return out;
        case 't': *out++ = '\t'; return out;
        case 'u': break;
        default: fail(kBadEscape);
        }
        uint32_t codePoint = hexQuad();
        if (codePoint >= 0xD800 && codePoint < 0xDC00) {
            // A high surrogate must be followed by an escaped low one.
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                fail(kBadEscape);
            m_at += 2;
            const uint32_t low = hexQuad();
            if (low < 0xDC00 || low > 0xDFFF)
                fail(kBadEscape);
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10 | (low - 0xDC00));
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            fail(kBadEscape);
        }
        return appendUtf8(out, codePoint);
    }

    uint32_t hexQuad() {
        if (m_end - m_at < 4)
            fail(kBadEscape);
        const auto value = parseDigits(std::string_view(m_at, 4), 16);
        if (!value)
            fail(kBadEscape);
        m_at += 4;
        return static_cast<uint32_t>(*value);
    }

    void number() {
        const char* const first = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        const char* const digits = m_at;
        if (m_at == m_end || !isDigit(*m_at))
            fail(kBadNumber);
        Decimal decimal;
        if (*m_at == '0')
            ++m_at;
        else
            readDigits(decimal, false);
        const char* const digitsEnd = m_at;
        bool whole = true;
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                fail(kBadNumber);
            readDigits(decimal, true);
            whole = false;
        }
        const char* exponent = nullptr;
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            exponent = ++m_at;
            const bool negativeExponent = m_at != m_end && *m_at == '-';
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                fail(kBadNumber);
            for (; m_at != m_end && isDigit(*m_at); ++m_at)
                decimal.exponent = std::min(decimal.exponent * 10 + (*m_at - '0'), 100'000);
            decimal.exponent = negativeExponent ? -decimal.exponent : decimal.exponent;
            whole = false;
        }
        if (m_at != m_end && !endsValue(*m_at))
            fail(kBadNumber);
        if (whole && wholeNumber(negative, digits, digitsEnd))
            return;
        // Integers beyond 64 bits read as the nearest double, like fractions.
        if (decimal.fitsWord()) {
            const auto power = static_cast<uint32_t>(decimal.power() + kShortPowerLimit);
            const auto bits = static_cast<uint32_t>(decimal.digits) << (kShortPowerBits + 2) | power << 2 |
                              uint32_t(negative) << 1 | 1;
            m_words[m_size++] = word(Tag::Double, bits);
            return;
        }
        double value = 0;
        if (exponent == nullptr && decimal.exact(value)) {
            value = negative ? -value : value;
        } else if (std::from_chars(first, m_at, value).ec != std::errc()) {
            // Out of range: too small reads as zero, too large is refused.
            if (magnitude(digits, digitsEnd, exponent, m_at) > 0)
                fail(kBadNumber);
            value = negative ? -0.0 : 0.0;
        }
        writeWide(Tag::Double, value);
    }

    // A number as its digits (as long as they fit a double exactly) times a power of ten.
    struct Decimal {
        uint64_t digits = 0;
        int count = 0;
        int fractionDigits = 0;
        int exponent = 0;  // as written, saturating

        int power() const { return exponent - fractionDigits; }

        bool fitsWord() const {
            return digits < (1u << kShortDigitBits) && power() >= -kShortPowerLimit && power() <= kShortPowerLimit;
        }

        // The correctly rounded value when both the digits and the power of ten are exact
        // doubles, so that one division rounds once.
        bool exact(double& value) const {
            if (count > 15 || fractionDigits > 22)
                return false;
            value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
            return true;
        }
    };

    void readDigits(Decimal& decimal, bool fraction) {
        for (; m_at != m_end && isDigit(*m_at); ++m_at) {
            if (decimal.count < 16)
                decimal.digits = decimal.digits * 10 + static_cast<uint64_t>(*m_at - '0');
            decimal.count += decimal.count > 0 || *m_at != '0' ? 1 : 0;
            decimal.fractionDigits += fraction ? 1 : 0;
        }
    }

    void skipDigits() {
        while (m_at != m_end && isDigit(*m_at))
            ++m_at;
    }

    // Writes a whole number that fits 64 bits; false for one that does not.
    bool wholeNumber(bool negative, const char* digits, const char* digitsEnd) {
        uint64_t value = 0;
        for (const char* at = digits; at != digitsEnd; ++at)
            if (__builtin_mul_overflow(value, 10u, &value) || __builtin_add_overflow(value, unsigned(*at - '0'), &value))
                return false;
        constexpr auto kSignedMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        if (negative) {
            if (value > kSignedMax + 1)
                return false;
            writeInteger(value == kSignedMax + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value));
        } else if (value <= kSignedMax) {
            writeInteger(static_cast<int64_t>(value));
        } else {
            writeWide(Tag::Unsigned, value);
        }
        return true;
    }

    void writeInteger(int64_t value) {
        if (value >= -kSmallIntegerLimit && value < kSmallIntegerLimit)
            m_words[m_size++] = word(Tag::SmallInteger, static_cast<uint32_t>(value) & ((1u << (32 - kTagBits)) - 1));
        else
            writeWide(Tag::Integer, value);
    }

    template <class T>
    void writeWide(Tag tag, T value) {
        static_assert(sizeof(T) == 8);
        m_words[m_size] = word(tag, 0);
        std::memcpy(&m_words[m_size + 1], &value, 8);
        m_size += 3;
    }

    // The power of ten of a number's leading nonzero digit, plus one (0.05 → -1, 12.5 → 2),
    // saturating far beyond any double's range. `end` is where the number ends.
    static int64_t magnitude(const char* digits, const char* digitsEnd, const char* exponent, const char* end) {
        int64_t power = 0;
        if (*digits != '0') {
            power = digitsEnd - digits;
        } else if (digitsEnd != end && *digitsEnd == '.') {
            for (const char* at = digitsEnd + 1; at != end && *at == '0'; ++at)
                --power;
        }
        if (exponent) {
            const bool negative = *exponent == '-';
            if (*exponent == '-' || *exponent == '+')
                ++exponent;
            int64_t value = 0;
            for (; exponent != end && value < 1'000'000'000; ++exponent)
                value = value * 10 + (*exponent - '0');
            power += negative ? -value : value;
        }
        return power;
    }

    const char* m_at;
    const char* const m_end;
    const JsonTape& m_tape;
    uint32_t* const m_words;
    std::size_t m_size = 0;
    char* const m_strings;
    std::size_t m_stringSize = 0;
    std::vector<JsonTape::Extent>& m_wideContainers;
    std::array<Open, kMaxJsonDepth> m_open;
    int m_depth = 0;
    // The first key found twice, refused once the text proves well formed.
    std::optional<std::string> m_repeatedKey;
};

JsonTape::JsonTape(std::string_view text) {
    if (text.size() > kMaxTextSize)
        fail(kTooLarge);
    // Every value takes at least as many bytes of text as it takes words, and a string's
    // bytes never grow unescaped; only long strings' lengths take 3 bytes more than their
    // quotes.
    try {
        m_words.reset(new uint32_t[text.size() + 1]);
        m_strings.reset(new char[text.size() + text.size() / 64 + 8]);
    } catch (const std::bad_alloc&) {
        fail(kOutOfMemory);
    }
    try {
        Writer(text, *this).write();
    } catch (const JsonParseError&) {
        if (const auto fault = wholeTextFault(text))
            fail(*fault);
        throw;
    }
}

template <class T>
T JsonTape::wide(std::size_t index) const {
    T value;
    std::memcpy(&value, &m_words[index + 1], sizeof value);
    return value;
}

JsonNode::Kind JsonTape::kind(std::size_t index) const {
    switch (tag(index)) {
    case Tag::Literal: return payload(index) == kNull ? JsonNode::Kind::Null : JsonNode::Kind::Bool;
    case Tag::SmallInteger:
    case Tag::Integer: return JsonNode::Kind::Integer;
    case Tag::Unsigned: return JsonNode::Kind::Unsigned;
    case Tag::Double: return JsonNode::Kind::Double;
    case Tag::String: return JsonNode::Kind::String;
    case Tag::Array: return JsonNode::Kind::Array;
    case Tag::Object: break;
    }
    return JsonNode::Kind::Object;
}

bool JsonTape::boolean(std::size_t index) const { return payload(index) == kTrue; }

int64_t JsonTape::integer(std::size_t index) const {
    if (tag(index) == Tag::SmallInteger)
        return static_cast<int32_t>(m_words[index]) >> kTagBits;
    return wide<int64_t>(index);
}

uint64_t JsonTape::unsignedInteger(std::size_t index) const { return wide<uint64_t>(index); }

double JsonTape::number(std::size_t index) const {
    const uint32_t bits = payload(index);
    if (!(bits & 1))
        return wide<double>(index);
    const auto digits = static_cast<double>(bits >> (kShortPowerBits + 2));
    const int power = static_cast<int>(bits >> 2 & ((1u << kShortPowerBits) - 1)) - kShortPowerLimit;
    const double value = power < 0 ? digits / kPowersOfTen[-power] : digits * kPowersOfTen[power];
    return bits & 2 ? -value : value;
}

std::string_view JsonTape::string(std::size_t index) const {
    const char* lead = m_strings.get() + payload(index);
    const auto length = static_cast<unsigned char>(*lead);
    if (length != kLongStringMark)
        return {lead + 1, length};
    uint32_t longLength;
    std::memcpy(&longLength, lead + 1, 4);
    return {lead + 5, longLength};
}

JsonTape::Extent JsonTape::extent(std::size_t index) const {
    const uint32_t bits = payload(index);
    if (bits & 1)
        return m_wideContainers[bits >> 1];
    return {bits >> (kCountBits + 1), bits >> 1 & ((1u << kCountBits) - 1)};
}

std::size_t JsonTape::count(std::size_t index) const { return extent(index).count; }

std::size_t JsonTape::next(std::size_t index) const {
    switch (tag(index)) {
    case Tag::Integer:
    case Tag::Unsigned: return index + 3;
    case Tag::Double: return payload(index) & 1 ? index + 1 : index + 3;
    case Tag::Array:
    case Tag::Object: return index + extent(index).words;
    default: return index + 1;
    }
}

}  // namespace mirovan
