// Look files ("*.mirovanlook") and the look stored in project.json.
#include "DocumentRoundTrip.h"
#include "model/look/Appearance.h"
#include "model/look/LookPreset.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::textOf(data, size);
    fuzz::roundTrip<LookPreset>(text);
    fuzz::roundTrip<Appearance>(text);
    return 0;
}
