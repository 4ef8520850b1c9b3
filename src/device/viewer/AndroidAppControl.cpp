/*
 * Turns each app operation into shell commands for the connected phone and runs them through adb
 * on the workers. Operations without a package of their own use the foreground package, which
 * refreshForegroundApp() has to have found first. Language and battery changes go through the demo
 * preparation's overrides instead, and the language ones do nothing while it has no phone serial.
 * The published package and language form a pair: the language describes the foreground app only,
 * and clear() empties both.
 */
#include "device/viewer/AndroidAppControl.h"

#include "device/android/PhoneChannel.h"
#include "model/phone/AndroidAppCommands.h"
#include "model/phone/AndroidPackageName.h"
#include "model/phone/DeviceOverride.h"
#include "model/phone/ShellQuote.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// The parameters are taken by value so that they live in the coroutine's own frame across the
// wait.
Task<void> setLocale(DeviceOverrideController overrides, std::string package, std::string tag) {
    auto change = overrides.set(DeviceOverride::appLocale(package), std::move(tag));
    co_await std::move(change);
}

Task<void> restoreLocales(DeviceOverrideController overrides) { co_await overrides.restoreAppLanguages(); }

Task<void> restoreBatteryOverrides(DeviceOverrideController overrides) { co_await overrides.restoreBattery(); }

}  // namespace

AndroidAppControl::AndroidAppControl(Executor& workers, PhoneDemoPreparation& demo,
                                     std::function<std::optional<AndroidTarget>()> activeConnection)
    : m_workers(workers), m_demo(demo), m_activeConnection(std::move(activeConnection)) {}

// A given package that fails the name check yields nothing; it does not fall back to the app on
// screen, so a mistyped name cannot restart or clear another app.
std::optional<std::string> AndroidAppControl::targetPackage(const std::optional<std::string>& package) const {
    auto target = package ? package : m_foregroundPackage.get();
    if (target && !isAndroidPackageName(*target))
        return std::nullopt;
    return target;
}

Task<void> AndroidAppControl::refreshForegroundApp() {
    const auto phone = m_activeConnection();
    if (!phone)
        co_return;
    // The pipe and the quoted pattern are meant for the phone's shell: grep runs there and -m1
    // ends at the first match, so one line comes back instead of the full activity dump.
    const ShellCommand resumed{"dumpsys", "activity", "activities", "|",  "grep",
                               "-m1",     "-E",       "'topResumedActivity|ResumedActivity:'"};
    const auto output = co_await readFromPhone(phone->adb, phone->serial, m_workers, resumed);
    auto package = output ? parseForegroundApp(*output) : std::nullopt;
    // It goes into later commands, quoted, but only as a package name.
    if (package && !isAndroidPackageName(*package))
        package.reset();
    m_foregroundPackage = package;
    // setAppLanguage() refuses to work without a demo phone serial as well, so no language is
    // shown that could not be changed.
    if (!package || !m_demo.phoneSerial()) {
        m_appLanguage = std::nullopt;
        co_return;
    }
    const auto locale = DeviceOverride::appLocale(*package);
    const auto localeOutput = co_await readFromPhone(phone->adb, phone->serial, m_workers, locale.read);
    const auto tag = localeOutput ? locale.parse(*localeOutput) : std::nullopt;
    // A failed read or an answer without a tag looks up the empty tag, which stands for the system
    // language.
    m_appLanguage = AppLanguage::lookup(tag.value_or(""));
}

Task<void> AndroidAppControl::setAppLanguage(AppLanguage language, std::optional<std::string> package) {
    const auto target = targetPackage(package);
    if (!target || !m_demo.phoneSerial())
        co_return;
    // The lambda is no coroutine itself: it passes copies of the package and tag to setLocale(),
    // so the task it returns does not depend on the lambda's captures staying alive.
    auto change = [package = *target, tag = language.tag](DeviceOverrideController overrides) {
        return setLocale(std::move(overrides), package, tag);
    };
    auto changing = m_demo.changeOverrides(change);
    co_await std::move(changing);
    // Compared after the wait, because the foreground app may have changed meanwhile or `package`
    // may name another app. Changing com.example.one while com.example.two is on screen leaves the
    // published language alone.
    if (m_foregroundPackage.get() == target)
        m_appLanguage = language;
}

Task<void> AndroidAppControl::restartApp(std::optional<std::string> package) {
    if (const auto target = targetPackage(package))
        co_await runShellCommands(restartAppCommands(*target));
}

Task<void> AndroidAppControl::resetPermissions(std::optional<std::string> app) {
    const auto phone = m_activeConnection();
    const auto package = targetPackage(app);
    if (!phone || !package)
        co_return;
    const ShellCommand dump{"dumpsys", "package", shellQuoted(*package)};
    const auto output = co_await readFromPhone(phone->adb, phone->serial, m_workers, dump);
    // A failed dump is parsed as empty text and the restart below still follows. Revoking comes
    // first, so the app starts again with its permissions already reset.
    co_await runShellCommands(revokePermissionsCommands(*package, parseRuntimePermissions(output.value_or(""))));
    co_await runShellCommands(restartAppCommands(*package));
}

Task<void> AndroidAppControl::clearAppData(std::optional<std::string> app) {
    const auto package = targetPackage(app);
    if (!package)
        co_return;
    const ShellCommandList clear{{"pm", "clear", shellQuoted(*package)}};
    co_await runShellCommands(clear);
    // Comes after the clearing so that the app starts on empty data.
    co_await runShellCommands(restartAppCommands(*package));
}

// Not a coroutine: the phone is looked up at the call, and the returned task works on its own
// copies without this object.
Task<std::string> AndroidAppControl::installApp(std::filesystem::path file) {
    return installAppFile(m_workers, m_activeConnection(), std::move(file));
}

Task<std::string> installAppFile(Executor& workers, std::optional<AndroidTarget> phone, std::filesystem::path file) {
    if (!phone)
        co_return "Connect an Android phone first.";
    const std::string name = file.filename().string();
    // Exceptions become text inside the worker call; the flag tells that text apart from adb's own
    // output, which alone is searched for "Success" below.
    auto install = [&phone, &file]() -> std::pair<std::string, bool> {
        try {
            return {phone->adb.install(file, phone->serial), true};
        } catch (const std::exception& error) {
            return {error.what(), false};
        }
    };
    const auto [text, ran] = co_await runBlocking(workers, install);
    if (!ran)
        co_return text;
    // "Success" anywhere in the output counts, so installing demo.apk gives "Installed demo.apk.";
    // other output becomes the message itself, trimmed.
    if (text.find("Success") != std::string::npos)
        co_return "Installed " + name + ".";
    co_return std::string(trimmedWhitespace(text));
}

std::shared_ptr<RunningProcess> AndroidAppControl::appLogs(const std::optional<std::string>& package,
                                                           RunningProcess::Handlers handlers) const {
    const auto phone = m_activeConnection();
    if (!phone || (package && !isAndroidPackageName(*package)))
        return nullptr;
    // The words reach the phone's shell unquoted, which lets it expand the $(pidof ...) added
    // below; only the package inside is quoted. The expansion happens once, at the start, so the
    // stream stays with that process and an app that is restarted needs a new stream.
    ShellCommand words{"logcat", "-v", "time", "-T", "200"};
    // The phone's shell finds the app's process.
    if (package)
        words.push_back("--pid=$(pidof -s " + shellQuoted(*package) + ")");
    try {
        return phone->adb.streamingShell(words, phone->serial, std::move(handlers));
    } catch (const ProcessRunnerError&) {
        return nullptr;
    }
}

Task<void> AndroidAppControl::restoreAppLanguages() {
    if (!m_demo.phoneSerial())
        co_return;
    auto restoring = m_demo.changeOverrides(restoreLocales);
    co_await std::move(restoring);
    // With no app known the language stays empty, which keeps the published pair consistent.
    if (m_foregroundPackage.get())
        m_appLanguage = AppLanguage::lookup("");
}

Task<void> AndroidAppControl::restoreBattery() { return m_demo.changeOverrides(restoreBatteryOverrides); }

// The phone is looked up anew on each call, so a sequence such as clear and restart runs nothing
// more once the phone is gone. The local copy keeps the target alive during the wait.
Task<void> AndroidAppControl::runShellCommands(ShellCommandList commands) {
    if (const auto phone = m_activeConnection())
        co_await runOnPhone(phone->adb, phone->serial, m_workers, std::move(commands));
}

void AndroidAppControl::clear() {
    m_foregroundPackage = std::nullopt;
    m_appLanguage = std::nullopt;
}

}  // namespace mirovan
