// project.json: the edit document.
#include "DocumentRoundTrip.h"
#include "model/project/edit/ProjectEdits.h"

// Takes the whole input as one document; text that does not decode passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mirovan::fuzz::roundTrip<mirovan::ProjectEdits>(mirovan::fuzz::textOf(data, size));
    return 0;
}
