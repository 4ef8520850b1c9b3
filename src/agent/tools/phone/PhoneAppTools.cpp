// The app tools: open_app, restart_app and app_language.
#include "agent/server/ToolArguments.h"
#include "agent/tools/phone/PhoneGuard.h"
#include "agent/tools/phone/PhoneTools.h"
#include "model/phone/AndroidPackageName.h"
#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

// Starts with a space because it is joined straight onto the app's label.
constexpr std::string_view kThroughSpotlight =
    " through Spotlight. Check the screen; restart_app and replay_take cannot restart apps on iPhone Mirroring.";

}  // namespace

// Packages reach an Android phone's shell; only Android's own grammar is let through
// there. A simulator takes the bundle identifier as one argument of its own tool.
std::optional<MCPToolResult> PhoneTools::packageRefusal(const std::string& package) const {
    // With a simulator session every string passes, for instance a bundle identifier with a
    // hyphen, which Android's grammar does not allow.
    if (m_host.hasSimulatorSession() || isAndroidPackageName(package))
        return std::nullopt;
    return MCPToolResult::error("package must be an Android package name such as com.example.app.");
}

// Picks the app to restart, the most explicit source first: the argument, then the app remembered
// by openApp, then, except on a simulator, the one in front. Gives nothing when no source knows.
Task<std::optional<std::string>> PhoneTools::restartTarget(JSONValue arguments) {
    if (auto package = stringArgument(arguments, "package"))
        co_return package;
    if (m_tools.targetApp)
        co_return m_tools.targetApp;
    if (m_host.hasSimulatorSession())
        co_return std::nullopt;  // the simulator's app in front is not guessed at
    // The refresh has to finish first, so that foregroundPackage answers for the app in front now
    // and not for an earlier one.
    co_await m_host.refreshForegroundApp();
    co_return m_host.foregroundPackage();
}

Task<MCPToolResult> PhoneTools::openApp(JSONValue arguments) {
    const std::optional<std::string> app = stringArgument(arguments, "app");
    // Trimming serves this test only; the name goes to openMatchingApp as it was given.
    if (!app || trimmedBlanks(*app).empty())
        co_return MCPToolResult::error("app is required: a name like Reminders or a package or bundle ID.");
    const InputCapabilities capabilities = m_host.inputCapabilities();
    if (auto refusal = phoneGuard(capabilities, capabilities.canTap, "This phone cannot open apps."))
        co_return std::move(*refusal);
    const std::optional<OpenedPhoneApp> opened = co_await m_host.openMatchingApp(*app);
    if (!opened)
        co_return MCPToolResult::error("No app called " + *app + " on this phone.");
    if (capabilities.control == ControlKind::mirroring)
        co_return MCPToolResult::text("Opened " + opened->label + std::string(kThroughSpotlight));
    // Shared with the other tools and outlives this call: restartTarget prefers it to the app in
    // front until another openApp replaces it. The mirroring branch returns earlier and leaves the
    // old value in place.
    m_tools.targetApp = opened->package;
    co_return MCPToolResult::text("Opened " + opened->label + " (" + opened->package +
                                  "). restart_app and replay_take will use this app.");
}

Task<MCPToolResult> PhoneTools::restartApp(JSONValue arguments) {
    const bool onSimulator = m_host.hasSimulatorSession();
    // Asks for a connection and not for canTap, since a restart goes through the host and involves
    // no touch.
    if (!m_host.hasAndroidConnection() && !onSimulator)
        co_return MCPToolResult::error("Restarting apps needs an Android phone or an iOS Simulator.");
    const std::optional<std::string> package = co_await restartTarget(arguments);
    if (!package)
        co_return MCPToolResult::error(
            "Mirovan does not know which app to restart. Call open_app first or pass package.");
    // Checked after the target is chosen, so a remembered or foreground package passes the same
    // test as one from the arguments.
    if (auto refusal = packageRefusal(*package))
        co_return std::move(*refusal);
    co_await m_host.restartApp(*package);
    co_return MCPToolResult::text("Restarted " + *package + ".");
}

Task<MCPToolResult> PhoneTools::appLanguage(JSONValue arguments) {
    const bool onSimulator = m_host.hasSimulatorSession();
    if (!m_host.hasAndroidConnection() && !onSimulator)
        co_return MCPToolResult::error("App languages need an Android phone or an iOS Simulator.");
    const std::string tag(trimmedBlanks(stringArgument(arguments, "language").value_or("")));
    if (tag.empty())
        co_return MCPToolResult::error("language must be a tag such as uk-UA, or system.");
    // Runs even when a package is given, and before foregroundPackage is read below.
    co_await m_host.refreshForegroundApp();
    std::optional<std::string> package = stringArgument(arguments, "package");
    // Unlike restartTarget, this does not look at targetApp. If open_app opened one app and the
    // user then moved to another, restart_app acts on the first and app_language on the second.
    if (!package)
        package = m_host.foregroundPackage();
    if (!package)
        co_return MCPToolResult::error("No app on screen. Open the app first or pass package.");
    if (auto refusal = packageRefusal(*package))
        co_return std::move(*refusal);
    // The word is compared in lower case, so "System" also selects the phone's own language; any
    // other tag is looked up with the letter case it was given in.
    const AppLanguage language = asciiLowerCased(tag) == "system" ? AppLanguage::lookup("") : AppLanguage::lookup(tag);
    co_await m_host.setAppLanguage(language, *package);
    // The answer names the tag from the lookup result, not the argument, so the agent sees what
    // was really applied.
    co_return MCPToolResult::text(*package + " now uses " + (language.tag.empty() ? "the phone language" : language.tag) +
                                  ".");
}

}  // namespace mirovan
