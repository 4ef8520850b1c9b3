#include "model/project/recording/RecordingLog.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

RecordingLog JsonCoder<RecordingLog>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a recording log");
    RecordingLog log;
    log.samples = reader.optional<std::vector<LiveSample>>("samples", {});
    log.flags = readTimes(reader, "flags");
    log.webcamMoves = reader.optional<std::vector<WebcamKeyframe>>("webcamMoves", {});
    log.keystrokes = readTimes(reader, "keystrokes");
    return log;
}

Json JsonCoder<RecordingLog>::encode(const RecordingLog& log) {
    return JsonObjectWriter()
        .set("samples", log.samples)
        .set("flags", log.flags)
        .set("webcamMoves", log.webcamMoves)
        .set("keystrokes", log.keystrokes)
        .take();
}

namespace {

// Appends numbers and points in writeJson's number form. Keys below are written in
// sorted order by hand, matching the sorted output of the tree writer.
class LogTextWriter {
public:
    explicit LogTextWriter(std::string& out) : m_out(out) {}

    void number(double value) { m_out += formatJsonNumber(value); }
    void flag(bool value) { m_out += value ? "true" : "false"; }
    void point(Point p) {
        m_out += '[';
        number(p.x);
        m_out += ',';
        number(p.y);
        m_out += ']';
    }
    void key(const char* name) {
        m_out += '"';
        m_out += name;
        m_out += "\":";
    }
    void raw(const char* text) { m_out += text; }

    void sample(const LiveSample& s) {
        // fingers, focus, isPressed, isResting, pointer, showsPhone, time, zoom
        raw("{");
        if (s.fingers) {
            key("fingers");
            raw("[");
            for (std::size_t i = 0; i < s.fingers->size(); ++i) {
                if (i)
                    raw(",");
                point((*s.fingers)[i]);
            }
            raw("],");
        }
        key("focus");
        point(s.focus);
        raw(",");
        key("isPressed");
        flag(s.isPressed);
        raw(",");
        key("isResting");
        flag(s.isResting);
        raw(",");
        if (s.pointer) {
            key("pointer");
            point(*s.pointer);
            raw(",");
        }
        key("showsPhone");
        flag(s.showsPhone);
        raw(",");
        key("time");
        number(s.time);
        raw(",");
        key("zoom");
        number(s.zoom);
        raw("}");
    }

    void numbers(const std::vector<double>& values) {
        raw("[");
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                raw(",");
            number(values[i]);
        }
        raw("]");
    }

private:
    std::string& m_out;
};

}  // namespace

std::string writeRecordingLogText(const RecordingLog& log) {
    std::string out;
    // A sample is about 110 characters; reserving avoids regrowing a multi-megabyte string.
    out.reserve(64 + log.samples.size() * 128 + (log.flags.size() + log.keystrokes.size()) * 24);
    LogTextWriter writer(out);
    // flags, keystrokes, samples, webcamMoves
    writer.raw("{");
    writer.key("flags");
    writer.numbers(log.flags);
    writer.raw(",");
    writer.key("keystrokes");
    writer.numbers(log.keystrokes);
    writer.raw(",");
    writer.key("samples");
    writer.raw("[");
    for (std::size_t i = 0; i < log.samples.size(); ++i) {
        if (i)
            writer.raw(",");
        writer.sample(log.samples[i]);
    }
    writer.raw("],");
    writer.key("webcamMoves");
    // Moves are few (one per bubble change); the tree writer's form is reused for them.
    out += writeJson(encodeJson(log.webcamMoves));
    writer.raw("}");
    return out;
}

}  // namespace mirovan
