// Reads the recording log straight from its text, the way writeRecordingLogText writes
// it, without parsing it whole first: after three hours the log is over 100 MB, and the
// parsed whole would take several times that. A log in any other form (unknown or null
// members, repeated keys, malformed text, values that fail to decode) goes the general
// way instead, which gives the same result or the same error as for any document.
#include <optional>

#include <simdjson.h>

#include "model/project/recording/RecordingLog.h"

namespace mirovan {

namespace {

namespace od = simdjson::ondemand;

// Each read below either fills its result and returns true, or returns false for
// anything that is not the plain form.
class PlainLogReader {
public:
    std::optional<RecordingLog> read(std::string& text) {
        // The parser reads a little past the end; the slack is made, and zeroed, in place.
        const std::size_t size = text.size();
        text.resize(size + simdjson::SIMDJSON_PADDING);
        text.resize(size);
        od::document document;
        od::object root;
        if (m_parser.iterate(text.data(), size, text.capacity()).get(document) || document.get_object().get(root))
            return std::nullopt;
        RecordingLog log;
        unsigned seen = 0;
        for (auto member : root) {
            std::string_view key;
            od::value value;
            if (member.unescaped_key().get(key) || member.value().get(value))
                return std::nullopt;
            bool read = false;
            if (key == "samples")
                read = once(seen, 1) && samples(value, log.samples);
            else if (key == "flags")
                read = once(seen, 2) && numbers(value, log.flags);
            else if (key == "keystrokes")
                read = once(seen, 4) && numbers(value, log.keystrokes);
            else if (key == "webcamMoves")
                read = once(seen, 8) && webcamMoves(value, log.webcamMoves);
            if (!read)
                return std::nullopt;
        }
        // Nothing may follow the log's object.
        const char* rest = nullptr;
        if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            return std::nullopt;
        return log;
    }

private:
    static bool once(unsigned& seen, unsigned bit) {
        if (seen & bit)
            return false;
        seen |= bit;
        return true;
    }

    // Our writer gives at most 17 significant digits. A longer number goes the general
    // way: this parser's reading of numbers over 19 digits is wrong (0.22… read as 0.00086).
    static bool number(od::value value, double& result) {
        if (significantDigits(value.raw_json_token()) > 17)
            return false;
        return !value.get_double().get(result);
    }

    static int significantDigits(std::string_view token) {
        int digits = 0;
        for (const char c : token) {
            if (c == 'e' || c == 'E')
                break;
            if (c >= '1' && c <= '9')
                ++digits;
            else if (c == '0' && digits > 0)
                ++digits;
        }
        return digits;
    }

    static bool flag(od::value value, bool& result) { return !value.get_bool().get(result); }

    static bool point(od::value value, Point& result) {
        od::array array;
        if (value.get_array().get(array))
            return false;
        double coordinates[2];
        std::size_t count = 0;
        for (auto element : array) {
            od::value coordinate;
            if (count == 2 || element.get(coordinate) || !number(coordinate, coordinates[count]))
                return false;
            ++count;
        }
        if (count != 2)
            return false;
        result = {coordinates[0], coordinates[1]};
        return true;
    }

    template <class T, class ReadOne>
    static bool list(od::value value, std::vector<T>& result, ReadOne readOne) {
        od::array array;
        std::size_t count = 0;
        if (value.get_array().get(array) || array.count_elements().get(count))
            return false;
        result.reserve(count);
        for (auto element : array) {
            od::value entry;
            T item{};
            if (element.get(entry) || !readOne(entry, item))
                return false;
            result.push_back(std::move(item));
        }
        return true;
    }

    static bool numbers(od::value value, std::vector<double>& result) { return list(value, result, number); }

    static bool sample(od::value value, LiveSample& sample) {
        od::object object;
        if (value.get_object().get(object))
            return false;
        constexpr unsigned kRequired = 1 | 2 | 4 | 8 | 16 | 32;
        unsigned seen = 0;
        for (auto member : object) {
            std::string_view key;
            od::value field;
            if (member.unescaped_key().get(key) || member.value().get(field))
                return false;
            bool read = false;
            if (key == "time")
                read = once(seen, 1) && number(field, sample.time);
            else if (key == "focus")
                read = once(seen, 2) && point(field, sample.focus);
            else if (key == "zoom")
                read = once(seen, 4) && number(field, sample.zoom);
            else if (key == "showsPhone")
                read = once(seen, 8) && flag(field, sample.showsPhone);
            else if (key == "isPressed")
                read = once(seen, 16) && flag(field, sample.isPressed);
            else if (key == "isResting")
                read = once(seen, 32) && flag(field, sample.isResting);
            else if (key == "pointer")
                read = once(seen, 64) && point(field, sample.pointer.emplace());
            else if (key == "fingers")
                read = once(seen, 128) && list(field, sample.fingers.emplace(), point);
            if (!read)
                return false;
        }
        return (seen & kRequired) == kRequired;
    }

    static bool samples(od::value value, std::vector<LiveSample>& result) { return list(value, result, sample); }

    // Moves are few; their text is decoded the general way.
    static bool webcamMoves(od::value value, std::vector<WebcamKeyframe>& result) {
        od::array array;
        std::string_view text;
        if (value.get_array().get(array) || array.raw_json().get(text))
            return false;
        try {
            result = decodeJson<std::vector<WebcamKeyframe>>(ParsedJson(text).root());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    od::parser m_parser;
};

}  // namespace

RecordingLog JsonCoder<RecordingLog>::decodeText(std::string text) {
    if (auto log = PlainLogReader().read(text))
        return std::move(*log);
    return decode(ParsedJson(text).root());
}

}  // namespace mirovan
