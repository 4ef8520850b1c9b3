#include "model/phone/AndroidAppCommands.h"

#include <algorithm>

#include "model/phone/AndroidPackageName.h"
#include "model/phone/ShellQuote.h"
#include "model/phone/SplitLines.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

ShellCommandList launchAppCommand(std::string_view package) {
    return {{"monkey", "-p", shellQuoted(package), "-c", "android.intent.category.LAUNCHER", "1"}};
}

ShellCommandList restartAppCommands(std::string_view package) {
    ShellCommandList commands{{"am", "force-stop", shellQuoted(package)}};
    commands.push_back(launchAppCommand(package).front());
    return commands;
}

ShellCommandList revokePermissionsCommands(std::string_view package, const std::vector<std::string>& permissions) {
    ShellCommandList commands;
    const std::string quotedPackage = shellQuoted(package);
    for (const auto& permission : permissions) {
        commands.push_back({"pm", "revoke", quotedPackage, shellQuoted(permission)});
        commands.push_back({"pm", "clear-permission-flags", quotedPackage, shellQuoted(permission), "user-set",
                            "user-fixed"});
    }
    return commands;
}

std::vector<std::string> parseRuntimePermissions(std::string_view dump) {
    std::vector<std::string> granted;
    bool inRuntimeSection = false;
    for (const auto& rawLine : splitLines(dump)) {
        const auto line = trimmedBlanks(rawLine);
        if (line.starts_with("runtime permissions:")) {
            inRuntimeSection = true;
            continue;
        }
        if (!inRuntimeSection || line.empty())
            continue;
        if (line.find(": granted=") != std::string_view::npos) {
            if (line.find("granted=true") == std::string_view::npos)
                continue;
            // The name is the first non-empty piece before a colon.
            size_t start = 0;
            while (start < line.size()) {
                const size_t colon = line.find(':', start);
                const auto piece = line.substr(start, colon == std::string_view::npos ? line.npos : colon - start);
                if (!piece.empty()) {
                    // What the phone printed goes into commands only when it is a name.
                    if (isAndroidPermissionName(piece))
                        granted.emplace_back(piece);
                    break;
                }
                if (colon == std::string_view::npos)
                    break;
                start = colon + 1;
            }
        } else if (line.find("granted=") == std::string_view::npos) {
            inRuntimeSection = false;
        }
    }
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    return granted;
}

std::optional<std::string> parseForegroundApp(std::string_view output) {
    for (const auto& line : splitLines(output)) {
        if (line.find("topResumedActivity=") == std::string::npos && line.find("ResumedActivity:") == std::string::npos)
            continue;
        std::string_view rest = line;
        while (!rest.empty()) {
            const size_t start = rest.find_first_not_of(" \t");
            if (start == std::string_view::npos)
                break;
            rest = rest.substr(start);
            const size_t end = rest.find_first_of(" \t");
            const auto word = rest.substr(0, end);
            if (const size_t slash = word.find('/'); slash != std::string_view::npos)
                return std::string(word.substr(0, slash));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace mirovan
