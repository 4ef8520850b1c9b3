/*
 * Connects the installed smart-mask networks to the code that installs them. An adapter passes the
 * installer's calls on to a SmartMaskModelFolder, and installedSmartMaskSetup builds the process's
 * one setup over it with its own two-thread pool. The server address is read from the settings
 * when the setup is made and written back through an observer.
 */
#include "app/InstalledSmartMaskModels.h"

#include "analysis/install/InstallingSmartMaskSetup.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "editor/timeline/ObserveModel.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {

namespace {

// The installer's view of a models folder and its loaded networks.
class InstalledModelFolder final : public SmartMaskModelLoading {
public:
    explicit InstalledModelFolder(SmartMaskModelFolder& models) : m_models(models) {}
    std::filesystem::path folder() const override { return m_models.folder(); }
    std::vector<std::string> requiredFiles() const override {
        const auto& files = SmartMaskModels::requiredFiles();
        return {files.begin(), files.end()};
    }
    bool isInstalled() const override { return m_models.isInstalled(); }
    bool hasLoaded() const override { return m_models.loaded() != nullptr; }
    void load() override { m_models.load(); }
    void removeCompiled() override { m_models.removeCompiled(); }
    void replaceFiles(const std::function<void()>& swap) override { m_models.replaceFiles(swap); }

private:
    // Held by reference: the folder must outlive the adapter, although the adapter itself is
    // shared.
    SmartMaskModelFolder& m_models;
};

}  // namespace

std::shared_ptr<SmartMaskModelLoading> modelFolderLoading(SmartMaskModelFolder& models) {
    return std::make_shared<InstalledModelFolder>(models);
}

std::shared_ptr<SmartMaskSetup> installedSmartMaskSetup(MainExecutor& main, SettingsStore* settings) {
    // Declared before the setup, so the setup (which stops its run) goes first at exit.
    static ThreadPool workers(2, "Mirovan.SmartMaskSetup");
    // Made on the first call, so the main executor and settings given then stay in use and later
    // arguments have no effect.
    static const std::shared_ptr<InstallingSmartMaskSetup> setup = InstallingSmartMaskSetup::make(
        main, workers, SmartMaskServer{settings ? settings->stringValue(kSmartMaskServerSetting) : std::string()},
        modelFolderLoading(SmartMaskModelFolder::installed()));
    // Made after the setup and so destroyed before it. settings is captured as a plain pointer, so
    // it must stay valid as long as the address can change.
    static const Connection storesAddress =
        observeModel(setup->serverAddress(), [settings](const std::string& address) {
            if (settings)
                settings->setString(kSmartMaskServerSetting, address);
        });
    return setup;
}

}  // namespace mirovan
