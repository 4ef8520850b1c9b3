// The phone cues of a look: texts that end up in commands sent to the phone.
#include "DocumentRoundTrip.h"
#include "model/phone/Cue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mirovan::fuzz::roundTrip<std::vector<mirovan::Cue>>(mirovan::fuzz::textOf(data, size));
    return 0;
}
