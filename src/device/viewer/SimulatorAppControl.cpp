/*
 * Runs simctl commands for the connected simulator and keeps the app list, the app in front and
 * the languages chosen per app in step with them. Operations ask for the UDID when they start and
 * do nothing on a simulator if there is none. Language, permission and data changes end in
 * launchApp, which reads the chosen language from m_languages. The foreground app and its language
 * are published through references owned elsewhere, and clear empties them with the rest.
 */
#include "device/viewer/SimulatorAppControl.h"

#include <sys/stat.h>

#include "device/apple/PrivateTemporaryFile.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// An empty tag stands for no language of the app's own; restoreAppLanguages relies on that to tell
// whether a relaunch is needed.
const AppLanguage kSystemLanguage{"", "System"};

// A path that cannot be examined counts as a link, so a missing folder is refused as well.
bool isLink(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode);
}

// Removes every entry of `folder` (a real folder inside the container); links are
// removed themselves, never followed.
void emptyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    struct stat status {};
    // lstat does not follow a link, so a folder that is itself a link is left alone, as is a
    // missing one.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // A separate error code keeps one entry that cannot be removed from ending the loop.
        std::error_code ignored;
        std::filesystem::remove_all(entry->path(), ignored);
    }
}

}  // namespace

// Works on the text of the paths first, then on the disk. With the data folder "/d/U/data", the
// answer "/d/U/data/Containers/X" leaves the relative path "Containers/X" and passes if none of
// its steps is a link.
std::optional<std::filesystem::path> confinedAppContainer(std::string_view answer,
                                                          const std::filesystem::path& dataFolder) {
    const std::string_view trimmed = trimmedWhitespace(answer);
    if (!trimmed.starts_with('/') || dataFolder.empty() || !dataFolder.is_absolute())
        return std::nullopt;
    const std::filesystem::path container = std::filesystem::path(trimmed).lexically_normal();
    const std::filesystem::path root = dataFolder.lexically_normal();
    const std::filesystem::path relative = container.lexically_relative(root);
    // A relative path of "." is the data folder itself, and a leading ".." lies outside it:
    // "/d/U/other" gives "../other". Both are refused.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return std::nullopt;
    for (const auto& part : relative)
        if (part == ".." || part == ".")
            return std::nullopt;
    // The data folder and every step below it must be real folders.
    std::filesystem::path step = root;
    // The text cannot show where a link leads, so the root and then each longer path down to the
    // container are examined on disk.
    if (isLink(step))
        return std::nullopt;
    for (const auto& part : relative) {
        step /= part;
        if (isLink(step))
            return std::nullopt;
    }
    return container;
}

SimulatorAppControl::SimulatorAppControl(SimctlRunner& simctl, std::function<std::optional<std::string>()> connected,
                                         Published<std::optional<std::string>>& foregroundPackage,
                                         Published<std::optional<AppLanguage>>& appLanguage, Places places)
    : m_foregroundPackage(foregroundPackage),
      m_appLanguage(appLanguage),
      m_simctl(simctl),
      m_connected(std::move(connected)),
      m_places(std::move(places)) {}

Task<void> SimulatorAppControl::refreshApps() {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    SimctlArguments list{"simctl", "listapps", *udid};
    const auto answer = co_await m_simctl.run(std::move(list));
    // A failed command is parsed as empty text, so the old list is replaced rather than kept.
    simulatorApps = SimulatorApp::parseList(answer.value_or(""), {"User"});
}

Task<void> SimulatorAppControl::refreshForegroundApp() {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    SimctlArguments listing{"simctl", "spawn", *udid, "launchctl", "list"};
    const auto answer = co_await m_simctl.run(std::move(listing));
    const auto front = SimulatorApp::frontmostBundleID(answer.value_or(""), simulatorApps.get());
    // Only a change of the detected app moves the selection, so a manual choice survives
    // refreshes. If A is in front and the user selects B, finding A again keeps B; finding C next
    // selects C.
    if (front != m_detected) {
        m_detected = front;
        if (front)
            selectApp(*front);
    }
    // With nothing selected, the first listed app stands in, so refreshApps should have filled the
    // list before this.
    if (!m_foregroundPackage.get() && !simulatorApps.get().empty())
        selectApp(simulatorApps.get().front().id);
}

void SimulatorAppControl::selectApp(const std::string& bundleID) {
    // Selecting the same app again publishes nothing.
    if (m_foregroundPackage.get() == bundleID)
        return;
    m_foregroundPackage = bundleID;
    const auto chosen = m_languages.find(bundleID);
    m_appLanguage = chosen == m_languages.end() ? kSystemLanguage : chosen->second;
}

std::optional<SimulatorApp> SimulatorAppControl::currentApp() const {
    for (const SimulatorApp& app : simulatorApps.get())
        if (app.id == m_foregroundPackage.get())
            return app;
    return std::nullopt;
}

Task<void> SimulatorAppControl::launchApp(std::string bundleID) {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    const auto chosen = m_languages.find(bundleID);
    // An app with no entry in the map is launched with an empty tag, the same as one set back to
    // the system language.
    SimctlArguments launch =
        Simctl::launchArguments(bundleID, chosen == m_languages.end() ? "" : chosen->second.tag, *udid);
    co_await m_simctl.run(std::move(launch));
}

Task<void> SimulatorAppControl::setAppLanguage(AppLanguage language, std::string bundleID) {
    // The choice must be stored before the launch, which looks it up. It is kept even when no
    // simulator is connected.
    m_languages.insert_or_assign(bundleID, language);
    // The published language belongs to the app in front, so a choice for another app shows only
    // once that app is selected.
    if (m_foregroundPackage.get() == bundleID)
        m_appLanguage = language;
    co_await launchApp(std::move(bundleID));
}

Task<void> SimulatorAppControl::resetPermissions(std::string bundleID) {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    SimctlArguments reset = Simctl::privacyResetArguments(bundleID, *udid);
    co_await m_simctl.run(std::move(reset));
    co_await launchApp(std::move(bundleID));
}

Task<void> SimulatorAppControl::clearAppData(std::string bundleID) {
    const auto udid = m_connected();
    if (!udid)
        co_return;
    SimctlArguments terminate{"simctl", "terminate", *udid, bundleID};
    // The app is stopped first so that it is not running while its files are removed.
    co_await m_simctl.run(std::move(terminate));
    SimctlArguments where{"simctl", "get_app_container", *udid, bundleID, "data"};
    const auto answer = co_await m_simctl.run(std::move(where));
    const std::filesystem::path dataFolder = m_places.devicesFolder / *udid / "data";
    // Without an accepted container no file is removed, but the steps below still delete the
    // preferences and launch the app.
    if (const auto container = answer ? confinedAppContainer(*answer, dataFolder) : std::nullopt)
        for (const char* folder : {"Documents", "Library", "tmp"})
            emptyFolder(*container / folder);
    SimctlArguments defaults{"simctl", "spawn", *udid, "defaults", "delete", bundleID};
    co_await m_simctl.run(std::move(defaults));
    co_await launchApp(std::move(bundleID));
}

Task<std::string> SimulatorAppControl::installApp(std::filesystem::path file) {
    const auto udid = m_connected();
    if (!udid)
        co_return "Connect a simulator first.";
    SimctlArguments install{"simctl", "install", *udid, file.string()};
    const auto answer = co_await m_simctl.run(std::move(install));
    // Only a successful install can have changed the list.
    if (answer)
        co_await refreshApps();
    co_return simulatorInstallMessage(answer.has_value(), file.filename().string());
}

std::shared_ptr<RunningProcess> SimulatorAppControl::appLogs(RunningProcess::Handlers handlers) const {
    const auto udid = m_connected();
    if (!udid)
        return nullptr;
    const auto app = currentApp();
    // A log process that cannot be started gives the same null result as having no simulator, so
    // callers have one case to handle.
    try {
        return RunningProcess::started(
            m_places.xcrun, simulatorLogStream(*udid, app ? std::optional<std::string>(app->executable) : std::nullopt),
            std::nullopt, std::move(handlers));
    } catch (const ProcessRunnerError&) {
        return nullptr;
    }
}

Task<void> SimulatorAppControl::restoreAppLanguages() {
    bool relaunch = false;
    // Decided before the map is cleared, since it depends on the old choices. Only the app in
    // front is relaunched, and only if its language had a non-empty tag.
    for (const auto& [bundleID, language] : m_languages)
        relaunch = relaunch || (!language.tag.empty() && m_foregroundPackage.get() == bundleID);
    m_languages.clear();
    const auto current = m_foregroundPackage.get();
    if (current)
        m_appLanguage = kSystemLanguage;
    // The map is empty by now, so this launch passes no language. relaunch is true only if an app
    // was in front, so current holds a value here.
    if (relaunch)
        co_await launchApp(*current);
}

Task<bool> SimulatorAppControl::sendPush(std::string title, std::string body) {
    const auto udid = m_connected();
    const auto bundleID = m_foregroundPackage.get();
    if (!udid || !bundleID)
        co_return false;
    // simctl takes the payload as a file, which must stay until the command has finished.
    const auto file = writePrivateTemporaryFile(m_places.temporaryFolder, "mirovan-push-", ".json",
                                                simulatorPushPayload(title, body));
    if (!file)
        co_return false;
    SimctlArguments push = simctlPush(*udid, *bundleID, file->string());
    std::optional<std::string> answer;
    // The wait may throw, so the file is removed on that path too before the exception goes on.
    try {
        answer = co_await m_simctl.run(std::move(push));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
        throw;
    }
    std::error_code ignored;
    std::filesystem::remove(*file, ignored);
    co_return answer.has_value();
}

void SimulatorAppControl::clear() {
    simulatorApps = std::vector<SimulatorApp>{};
    m_languages.clear();
    // Were this kept, the same app in front of the next simulator would count as unchanged and
    // would not be selected.
    m_detected.reset();
    m_foregroundPackage = std::nullopt;
    m_appLanguage = std::nullopt;
}

}  // namespace mirovan
