/*
 * Turns property list text into one JSONValue, or into nothing if any part of it cannot be read.
 * The entry function at the end looks at the first characters after leading white space and hands
 * the whole text to one of two recursive readers, one for the old text form and one for XML. Each
 * reader keeps a single forward position that its methods share, so the order of calls decides
 * what is read next. A failure at any level is passed straight up as an empty optional, and no
 * partial result comes out.
 */
#include "device/apple/PropertyList.h"

#include <cctype>
#include <charconv>
#include <QXmlStreamReader>

namespace mirovan {

namespace {

// The outermost value has depth 0, so a value at depth 64 is still read and one at depth 65 is
// refused. The bound keeps the recursion of both readers from using up the stack on deeply nested
// input.
constexpr int kMaxDepth = 64;

// Recursive descent over the text form. The methods read at m_at and move it past what they
// accept; after a failure the position is not restored, because the whole read is given up.
class TextListReader {
public:
    explicit TextListReader(std::string_view text) : m_text(text) {}

    std::optional<JSONValue> readWhole() {
        auto value = readValue(0);
        skipSpace();
        // Anything left after the value makes the text unreadable: "a b" stops at the b and gives
        // nothing, while trailing spaces and comments are accepted.
        if (!value || m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // Comments count as space. A line comment ends before its newline, which the next round skips;
    // a comment that is never closed runs to the end of the text.
    void skipSpace() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                const auto end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end;
            } else if (m_text.substr(m_at, 2) == "/*") {
                const auto end = m_text.find("*/", m_at + 2);
                m_at = end == std::string_view::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // Consumes the character only if it comes next after space and comments. On false just that
    // space is gone, so a caller can go on to try another character, as readArray does.
    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Characters a string may have without quotes. The slash is among them, so "//" inside a bare
    // string such as a//b belongs to the string; it starts a comment only where skipSpace looks
    // for one.
    static bool isBare(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    // The first character picks the form, and whatever is no bracket must be a string. The text
    // form has no numbers or flags of its own, so 42 comes out as the text "42".
    std::optional<JSONValue> readValue(int depth) {
        if (depth > kMaxDepth)
            return std::nullopt;
        skipSpace();
        if (m_at >= m_text.size())
            return std::nullopt;
        const char c = m_text[m_at];
        if (c == '{')
            return readDictionary(depth);
        if (c == '(')
            return readArray(depth);
        if (c == '<')
            return readData();
        if (auto text = readString())
            return JSONValue(std::move(*text));
        return std::nullopt;
    }

    // Called with m_at on the opening brace. Each member needs its closing semicolon, the last one
    // too: { a = 1; } is read, { a = 1 } is not. At the end of the text readString finds no key,
    // which ends the loop with nothing.
    std::optional<JSONValue> readDictionary(int depth) {
        ++m_at;
        JSONValue::Object members;
        while (!take('}')) {
            auto key = readString();
            if (!key || !take('='))
                return std::nullopt;
            auto value = readValue(depth + 1);
            if (!value || !take(';'))
                return std::nullopt;
            // A repeated key keeps its last value.
            members.insert_or_assign(std::move(*key), std::move(*value));
        }
        return JSONValue(std::move(members));
    }

    std::optional<JSONValue> readArray(int depth) {
        ++m_at;
        JSONValue::Array items;
        // The empty array is settled here, because the loop below insists on a value first.
        if (take(')'))
            return JSONValue(std::move(items));
        while (true) {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
            if (take(')'))
                return JSONValue(std::move(items));
            if (!take(','))
                return std::nullopt;
            if (take(')'))  // a trailing comma
                return JSONValue(std::move(items));
        }
    }

    // Keeps the hex digits as text without decoding them and drops the white space between them:
    // <0a1B 2c> gives "0a1B2c". Other characters refuse the data, comments included.
    std::optional<JSONValue> readData() {
        const auto end = m_text.find('>', m_at);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string hex;
        for (const char c : m_text.substr(m_at + 1, end - m_at - 1)) {
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += c;
            else if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
                return std::nullopt;
        }
        m_at = end + 1;
        return JSONValue(std::move(hex));
    }

    // Reads keys as well as string values. A bare string ends at the first character outside
    // isBare and must not be empty; a quoted one may be empty but needs its closing quote.
    std::optional<std::string> readString() {
        skipSpace();
        if (m_at >= m_text.size())
            return std::nullopt;
        if (m_text[m_at] != '"') {
            const std::size_t start = m_at;
            while (m_at < m_text.size() && isBare(m_text[m_at]))
                ++m_at;
            if (m_at == start)
                return std::nullopt;
            return std::string(m_text.substr(start, m_at - start));
        }
        ++m_at;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'U':
                if (!readUnicodeEscape(out))
                    return std::nullopt;
                break;
            default:
                if (escaped >= '0' && escaped <= '7') {
                    // One to three octal digits form one byte: \101 goes 1, then 1 * 8 + 0 = 8,
                    // then 8 * 8 + 1 = 65, the letter A. A fourth digit is ordinary text.
                    int value = escaped - '0';
                    for (int k = 0; k < 2 && m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '7'; ++k)
                        value = value * 8 + (m_text[m_at++] - '0');
                    out += static_cast<char>(value);
                } else {
                    // Any other escaped character stands for itself, which covers \" and \\.
                    out += escaped;
                }
            }
        }
        return std::nullopt;
    }

    // Called with m_at just after the U; appends the character to `out` as UTF-8. Exactly four hex
    // digits are required, so the length is checked before from_chars is given a range of four
    // characters.
    bool readUnicodeEscape(std::string& out) {
        if (m_text.size() - m_at < 4)
            return false;
        unsigned value = 0;
        const char* first = m_text.data() + m_at;
        if (std::from_chars(first, first + 4, value, 16).ptr != first + 4)
            return false;
        m_at += 4;
        // UTF-16 units; a lone surrogate cannot be written as UTF-8 and is refused.
        if (value >= 0xD800 && value <= 0xDBFF && m_text.substr(m_at, 2) == "\\U" && m_text.size() - m_at >= 6) {
            // A high surrogate is joined with the escape after it. If that one is no low
            // surrogate, m_at stays put and the value remains a surrogate, which the check below
            // refuses.
            unsigned low = 0;
            const char* lowFirst = m_text.data() + m_at + 2;
            if (std::from_chars(lowFirst, lowFirst + 4, low, 16).ptr == lowFirst + 4 && low >= 0xDC00 &&
                low <= 0xDFFF) {
                m_at += 6;
                // For \UD83D\UDE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        if (value >= 0xD800 && value <= 0xDFFF)
            return false;
        // One to four bytes by size of the value, six payload bits in each byte after the first:
        // 0xE9 becomes 0xC3 0xA9.
        const auto put = [&](unsigned byte) { out += static_cast<char>(byte); };
        if (value < 0x80) {
            put(value);
        } else if (value < 0x800) {
            put(0xC0 | (value >> 6)), put(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            put(0xE0 | (value >> 12)), put(0x80 | ((value >> 6) & 0x3F)), put(0x80 | (value & 0x3F));
        } else {
            put(0xF0 | (value >> 18)), put(0x80 | ((value >> 12) & 0x3F)), put(0x80 | ((value >> 6) & 0x3F)),
                put(0x80 | (value & 0x3F));
        }
        return true;
    }

    // A view only: the caller's text must outlive the reader.
    std::string_view m_text;
    std::size_t m_at = 0;
};

// The XML form, read from a token stream. Where a value has been read, the stream stands on that
// value's end element, so the next nextElement call moves on to its sibling or to the parent's
// end.
class XMLListReader {
public:
    // fromRawData does not copy the bytes, so the text must stay alive and unchanged while the
    // reader is used.
    explicit XMLListReader(std::string_view text)
        : m_reader(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()))) {}

    std::optional<JSONValue> readWhole() {
        if (!nextElement() || m_reader.name() != QLatin1String("plist"))
            return std::nullopt;
        if (!nextElement())
            return std::nullopt;
        auto value = readValue(0);
        if (!value)
            return std::nullopt;
        // Only the closing plist tag may follow.
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (m_reader.isStartElement())
                return std::nullopt;
        }
        if (m_reader.hasError())
            return std::nullopt;
        return value;
    }

private:
    // Moves to the next start element; false at an end element, the end or an error.
    bool nextElement() {
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (m_reader.isStartElement())
                return true;
            if (m_reader.isEndElement())
                return false;
            // Stray text between elements ends the walk as well. Callers therefore check
            // afterwards that they really stand on an end element before they accept a container
            // as complete.
            if (m_reader.isCharacters() && !m_reader.isWhitespace())
                return false;
        }
        return false;
    }

    // At a start element: reads it whole.
    std::optional<JSONValue> readValue(int depth) {
        if (depth > kMaxDepth)
            return std::nullopt;
        const QString name = m_reader.name().toString();
        if (name == "dict") {
            JSONValue::Object members;
            while (nextElement()) {
                if (m_reader.name() != QLatin1String("key"))
                    return std::nullopt;
                // readElementText moves to the closing key tag and raises an error if the key
                // contains child elements. The hasError check has to come before the value is
                // looked for.
                std::string key = m_reader.readElementText().toStdString();
                if (m_reader.hasError() || !nextElement())
                    return std::nullopt;
                auto value = readValue(depth + 1);
                if (!value)
                    return std::nullopt;
                members.insert_or_assign(std::move(key), std::move(*value));
            }
            // The loop also stops on stray text, on errors and at the end of the document; only
            // the container's own end tag makes it whole.
            if (m_reader.hasError() || !m_reader.isEndElement())
                return std::nullopt;
            return JSONValue(std::move(members));
        }
        if (name == "array") {
            JSONValue::Array items;
            while (nextElement()) {
                auto value = readValue(depth + 1);
                if (!value)
                    return std::nullopt;
                items.push_back(std::move(*value));
            }
            if (m_reader.hasError() || !m_reader.isEndElement())
                return std::nullopt;
            return JSONValue(std::move(items));
        }
        if (name == "true" || name == "false") {
            // The text is thrown away, but the call is needed to bring the stream to the end
            // element; child elements make it an error.
            m_reader.readElementText();
            return m_reader.hasError() ? std::nullopt : std::optional<JSONValue>(JSONValue(name == "true"));
        }
        if (name != "string" && name != "integer" && name != "real" && name != "data" && name != "date")
            return std::nullopt;
        const QString text = m_reader.readElementText();
        if (m_reader.hasError())
            return std::nullopt;
        // Both kinds go through double, with surrounding white space allowed; an empty or
        // malformed number refuses the whole list.
        if (name == "integer" || name == "real") {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return JSONValue(number);
        }
        return JSONValue(text.toStdString());
    }

    QXmlStreamReader m_reader;
};

}  // namespace

std::optional<JSONValue> readPropertyList(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    // The binary form is refused up front, since its leading word would otherwise pass as a bare
    // string.
    if (text.substr(first, 6) == "bplist")
        return std::nullopt;
    // A leading "<" alone does not mean XML: in the text form it opens data, as in <0a1b>. Only
    // these three openings choose the XML reader.
    if (text.substr(first, 1) == "<" && text.substr(first, 2) != "<>" &&
        (text.substr(first, 5) == "<?xml" || text.substr(first, 9) == "<!DOCTYPE" || text.substr(first, 6) == "<plist"))
        return XMLListReader(text).readWhole();
    return TextListReader(text).readWhole();
}

}  // namespace mirovan
