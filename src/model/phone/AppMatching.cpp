#include "model/phone/AppMatching.h"

#include <algorithm>
#include <functional>

#include "model/text/UnicodeText.h"

namespace mirovan {

namespace {

std::string_view lastIdPart(std::string_view id) {
    while (id.ends_with('.'))
        id.remove_suffix(1);
    const size_t dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

}  // namespace

std::optional<std::string> matchApps(std::string_view query, const std::vector<AppCandidate>& candidates) {
    const std::string wanted = lowerCased(trimmedWhiteSpace(query));
    if (wanted.empty())
        return std::nullopt;
    using Test = std::function<bool(const std::string& id, const std::string& label)>;
    const Test tiers[] = {
        [&](const std::string& id, const std::string&) { return id == wanted; },
        [&](const std::string&, const std::string& label) { return label == wanted; },
        [&](const std::string&, const std::string& label) { return label.starts_with(wanted); },
        [&](const std::string& id, const std::string&) { return lastIdPart(id) == wanted; },
        [&](const std::string& id, const std::string& label) {
            return label.find(wanted) != std::string::npos || id.find(wanted) != std::string::npos;
        },
    };
    for (const auto& passes : tiers) {
        const AppCandidate* best = nullptr;
        for (const auto& candidate : candidates) {
            if (!passes(lowerCased(candidate.id), lowerCased(candidate.label)))
                continue;
            if (!best || graphemeCount(candidate.label) < graphemeCount(best->label))
                best = &candidate;
        }
        if (best)
            return best->id;
    }
    return std::nullopt;
}

}  // namespace mirovan
