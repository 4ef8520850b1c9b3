// events.json: the recording log, which has a streaming writer of its own that must
// agree with the tree writer.
#include "DocumentRoundTrip.h"
#include "model/project/recording/RecordingLog.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::textOf(data, size);
    fuzz::roundTrip<RecordingLog>(text);
    RecordingLog log;
    try {
        log = decodeJson<RecordingLog>(parseJson(text));
    } catch (const std::exception&) {
        return 0;
    }
    if (writeRecordingLogText(log) != writeJson(encodeJson(log)))
        fuzz::unstable("the streaming writer and the tree writer differ", writeRecordingLogText(log));
    return 0;
}
