#include "app/InstalledSmartMaskModels.h"

#include "analysis/install/InstallingSmartMaskSetup.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {

namespace {

// Stand-in until the networks load here: the installed files are real, a load fails.
class ModelFilesAwaitingNetworks final : public SmartMaskModelLoading {
public:
    std::filesystem::path folder() const override { return StandardFolders::applicationSupport() / "Models" / "EdgeTAM"; }
    std::vector<std::string> requiredFiles() const override {
        return {"FrameEncoder.onnx", "Prompter.onnx", "Propagator.onnx", "MemoryEncoder.onnx"};
    }
    bool isInstalled() const override {
        std::error_code error;
        for (const std::string& file : requiredFiles())
            if (!std::filesystem::exists(folder() / file, error))
                return false;
        return true;
    }
    bool hasLoaded() const override { return false; }
    void load() override { throw std::runtime_error("the smart-mask networks cannot run in this build"); }
    void removeCompiled() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder() / "Compiled", ignored);
    }
    void replaceFiles(const std::function<void()>& swap) override { swap(); }
};

}  // namespace

std::shared_ptr<SmartMaskSetup> installedSmartMaskSetup(MainExecutor& main, const SettingsStore* settings) {
    // Declared before the setup, so the setup (which stops its run) goes first at exit.
    static ThreadPool workers(2, "Mirovan.SmartMaskSetup");
    static const std::shared_ptr<InstallingSmartMaskSetup> setup = InstallingSmartMaskSetup::make(
        main, workers, SmartMaskServer{settings ? settings->stringValue(kSmartMaskServerSetting) : std::string()},
        std::make_shared<ModelFilesAwaitingNetworks>());
    return setup;
}

}  // namespace mirovan
