// events.json: the recording log, which has a streaming writer and a reader of its text
// of its own that must agree with the general ones.
#include <optional>

#include "DocumentRoundTrip.h"
#include "model/project/recording/RecordingLog.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::textOf(data, size);
    fuzz::roundTrip<RecordingLog>(text);
    std::optional<RecordingLog> fromText;
    try {
        fromText = JsonCoder<RecordingLog>::decodeText(std::string(text));
    } catch (const std::exception&) {
    }
    RecordingLog log;
    try {
        log = decodeJson<RecordingLog>(ParsedJson(text).root());
    } catch (const std::exception&) {
        if (fromText)
            fuzz::unstable("the text reader reads a log the general decoder refuses", std::string(text));
        return 0;
    }
    if (fromText != log)
        fuzz::unstable("the text reader and the general decoder differ", std::string(text));
    if (writeRecordingLogText(log) != writeJson(encodeJson(log)))
        fuzz::unstable("the streaming writer and the tree writer differ", writeRecordingLogText(log));
    return 0;
}
