#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/smartmask/SmartMaskNetwork.h"

namespace mirovan {

// The four loaded networks of the smart masks and the memory time encoding. Never
// changes once made; shared between picking and following.
struct SmartMaskModels {
    std::shared_ptr<const SmartMaskNetwork> encoder;
    std::shared_ptr<const SmartMaskNetwork> prompter;
    std::shared_ptr<const SmartMaskNetwork> propagator;
    std::shared_ptr<const SmartMaskNetwork> memoryEncoder;
    std::vector<std::vector<float>> timeEncoding;  // at least 7 rows of at least 64 values

    // "FrameEncoder", "Prompter", "Propagator", "MemoryEncoder", in this order.
    static const std::array<std::string_view, 4>& names();
    // The files an installed models folder holds, one per network: the name + ".onnx".
    static const std::array<std::string, 4>& requiredFiles();
};

// "constants.json": {"memoryTimeEncoding": [[numbers…]…]}, other keys ignored. Throws
// std::runtime_error when the key is missing, has another shape, or holds fewer than 7
// rows of 64 numbers (the tracker reads that many).
std::vector<std::vector<float>> decodeSmartMaskConstants(std::string_view text);

// A models folder and the one copy of its loaded networks. The networks are loaded once
// and kept until `clearLoaded`; each network's optimised graph is kept in "Compiled" and
// used for as long as it is not older than its model file.
class SmartMaskModelFolder {
public:
    explicit SmartMaskModelFolder(std::filesystem::path folder);

    // The program's folder: "Models/EdgeTAM" in its application data.
    static SmartMaskModelFolder& installed();

    const std::filesystem::path& folder() const { return m_folder; }

    // Every required file exists; nothing is read.
    bool isInstalled() const;

    // The loaded networks, loading them when there are none. Callers that ask while a
    // load runs share it: its networks or its error. Blocks: call it on a worker.
    // Throws ModelError for a network that cannot be loaded, std::runtime_error for
    // constants that cannot be read.
    std::shared_ptr<const SmartMaskModels> load();

    // The loaded networks, or none.
    std::shared_ptr<const SmartMaskModels> loaded() const;

    // Forgets the loaded networks, so the next load reads the files again. A load that
    // runs meanwhile still answers its callers but keeps nothing.
    void clearLoaded();

    // Deletes "Compiled"; failures are ignored.
    void removeCompiled();

    // Runs `swap` (new files moved into the folder) once no load reads the folder and
    // keeps any from starting until it returns, then forgets the loaded networks.
    void replaceFiles(const std::function<void()>& swap);

private:
    std::shared_ptr<const SmartMaskModels> loadFiles();
    std::shared_ptr<const SmartMaskNetwork> openNetwork(std::string_view name);

    std::filesystem::path m_folder;
    // Held while a load reads the folder and while new files are swapped in.
    std::mutex m_filesLock;
    mutable std::mutex m_slotLock;
    std::shared_ptr<const SmartMaskModels> m_slot;
    std::shared_future<std::shared_ptr<const SmartMaskModels>> m_loading;
    std::uint64_t m_generation = 0;
};

}  // namespace mirovan
