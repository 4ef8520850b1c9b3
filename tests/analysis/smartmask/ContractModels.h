#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace mirovan::testing {

// A file made by make_contract_models.py.
std::filesystem::path contractModel(const std::string& file);

// Lays out an installed models folder from the contract networks; each replacement puts
// a contract file (a broken variant) under an installed name.
inline void installContractModels(const std::filesystem::path& folder,
                                  std::initializer_list<std::pair<std::string, std::string>> replacements = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const char* file : {"FrameEncoder.onnx", "Prompter.onnx", "Propagator.onnx", "MemoryEncoder.onnx",
                             "constants.json"})
        fs::copy_file(contractModel(file), folder / file, fs::copy_options::overwrite_existing);
    for (const auto& [installed, variant] : replacements)
        fs::copy_file(contractModel(variant), folder / installed, fs::copy_options::overwrite_existing);
}

}  // namespace mirovan::testing
