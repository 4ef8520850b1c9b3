#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mirovan {

// What installing and loading need of the smart-mask models: their folder and files, the
// process's slot of loaded models, and the optimised copies kept beside them.
class SmartMaskModelLoading {
public:
    virtual ~SmartMaskModelLoading() = default;

    virtual std::filesystem::path folder() const = 0;
    // The files that must exist for the models to count as installed; every manifest
    // names each of them.
    virtual std::vector<std::string> requiredFiles() const = 0;
    virtual bool isInstalled() const = 0;
    virtual bool hasLoaded() const = 0;
    // Loads the models into the slot; blocks, throws on failure.
    virtual void load() = 0;
    // Deletes the optimised copies, so the next load makes them again. Never fails.
    virtual void removeCompiled() = 0;
    // Runs `swap` (the new files moved into the folder) while no load reads the folder,
    // then empties the slot, so the next load reads the new files.
    virtual void replaceFiles(const std::function<void()>& swap) = 0;
};

}  // namespace mirovan
