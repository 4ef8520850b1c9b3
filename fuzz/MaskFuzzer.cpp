// The masks of project.json and their smart-mask prompts.
#include "DocumentRoundTrip.h"
#include "model/mask/MaskRegion.h"
#include "model/mask/SmartMaskPrompt.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::textOf(data, size);
    fuzz::roundTrip<std::vector<MaskRegion>>(text);
    fuzz::roundTrip<SmartMaskPrompt>(text);
    return 0;
}
