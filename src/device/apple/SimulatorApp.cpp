/*
 * Reads two simulator listings: the installed apps, from a property list, and the app in front,
 * from tab-separated job lines. The second step needs the apps found by the first, because only
 * jobs of listed apps count. Unusable input gives an empty result, not an error.
 */
#include "device/apple/SimulatorApp.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "device/apple/PropertyList.h"
#include "model/look/NaturalOrder.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

const std::string* textMember(const JSONValue& info, std::string_view key) {
    const JSONValue* member = info[key];
    return member ? member->asString() : nullptr;
}

}  // namespace

std::optional<SimulatorApp> SimulatorApp::fromListEntry(const std::string& bundleIdentifier, const JSONValue& info,
                                                        const Types& allowedTypes) {
    // An entry without a type is left out just like one whose type is not allowed.
    const std::string* type = textMember(info, "ApplicationType");
    if (!type || !allowedTypes.contains(*type))
        return std::nullopt;
    SimulatorApp app;
    app.id = bundleIdentifier;
    // The display name wins over the bundle name, and the identifier is the last resort, so an app
    // has a name even when its entry gives none.
    if (const std::string* display = textMember(info, "CFBundleDisplayName"))
        app.name = *display;
    else if (const std::string* name = textMember(info, "CFBundleName"))
        app.name = *name;
    else
        app.name = bundleIdentifier;
    const std::string* executable = textMember(info, "CFBundleExecutable");
    // Falls back to the name chosen above, so the name has to be settled first.
    app.executable = executable ? *executable : app.name;
    if (const std::string* path = textMember(info, "Path"))
        app.path = *path;
    return app;
}

std::vector<SimulatorApp> SimulatorApp::parseList(std::string_view output, const Types& allowedTypes) {
    const std::optional<JSONValue> list = readPropertyList(output);
    const JSONValue::Object* entries = list ? list->asObject() : nullptr;
    if (!entries)
        return {};
    std::vector<SimulatorApp> apps;
    for (const auto& [bundleIdentifier, info] : *entries) {
        if (!info.isObject())
            return {};  // the top level maps identifiers to dictionaries only
        if (auto app = fromListEntry(bundleIdentifier, info, allowedTypes))
            apps.push_back(std::move(*app));
    }
    // Sorted by name only; being stable, it leaves apps of the same name in the order of the
    // parsed object.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const SimulatorApp& a, const SimulatorApp& b) { return naturalLess(a.name, b.name); });
    return apps;
}

std::optional<std::string> SimulatorApp::frontmostBundleID(std::string_view output,
                                                           const std::vector<SimulatorApp>& apps) {
    constexpr std::string_view prefix = "UIKitApplication:";
    std::optional<std::string> best;
    int64_t bestProcess = 0;
    for (const std::string_view line : nonEmptyPieces(output, '\n')) {
        const auto fields = nonEmptyPieces(line, '\t');
        // A usable line has process id, status and label.
        // "4242<tab>0<tab>UIKitApplication:com.example.app[1a2b]" passes; a heading line fails on
        // the prefix.
        if (fields.size() != 3 || !fields[2].starts_with(prefix))
            continue;
        int64_t process = 0;
        const std::string_view pid = fields[0];
        const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), process);
        // The whole field must be a number. A job that is not running shows "-" in its place and
        // is skipped here.
        if (error != std::errc() || end != pid.data() + pid.size())
            continue;
        std::string_view label = fields[2].substr(prefix.size());
        // Cuts the label at the first bracket, leaving com.example.app in the example above;
        // without a bracket find gives npos and the label stays whole.
        label = label.substr(0, label.find('['));
        const bool listed = std::any_of(apps.begin(), apps.end(), [&](const SimulatorApp& app) { return app.id == label; });
        // The first listed job is taken whatever its number; after that only a strictly higher
        // process id replaces it.
        if (listed && (!best || process > bestProcess)) {
            best = std::string(label);
            bestProcess = process;
        }
    }
    return best;
}

}  // namespace mirovan
