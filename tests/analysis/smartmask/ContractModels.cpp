#include "analysis/smartmask/ContractModels.h"

namespace mirovan::testing {

// Named by the build, in this one file, so that the other test files compile the same
// in every clone and the compiler cache serves them.
std::filesystem::path contractModel(const std::string& file) {
    return std::filesystem::path(MIROVAN_CONTRACT_MODELS) / file;
}

}  // namespace mirovan::testing
