/*
 * Turns a link into a command in two stages. First the text is checked and cut into scheme, host
 * and decoded path parts; a failure there yields nothing at once. Then host and path are matched
 * against a table of fixed words, and the numbered shot and cue commands are handled apart from
 * it.
 */
#include "model/phone/StageCommand.h"

#include <string>
#include <vector>

#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

bool isSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Characters a link may not carry unescaped; their presence makes the text no link.
bool isForbidden(char c) {
    // Made unsigned first: where char is signed, bytes from 0x80 up would be negative and count as
    // <= 0x20, so all non-ASCII text would be refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' ||
           c == '^' || c == '`' || c == '{' || c == '|' || c == '}';
}

struct CommandLink {
    std::string scheme;
    std::string host;               // as written, escapes not decoded
    std::vector<std::string> path;  // non-empty components, escapes decoded
};

std::optional<CommandLink> splitLink(std::string_view url) {
    for (char c : url)
        if (isForbidden(c))
            return std::nullopt;

    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    // The first character must be a letter, so "3d:" is no scheme while "d3:" is one.
    for (size_t i = 0; i < colon; ++i)
        if (!isSchemeCharacter(url[i], i == 0))
            return std::nullopt;

    CommandLink link;
    link.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // Query and fragment go before anything else is split, so a '/', '@' or ':' inside them cannot
    // be taken for part of the host or path.
    rest = rest.substr(0, rest.find_first_of("?#"));

    // A link such as "mirovan:zoom/in" ends here with an empty host, which parse() then refuses.
    if (rest.substr(0, 2) != "//")
        return link;  // no authority, so no host
    rest.remove_prefix(2);
    const size_t authorityEnd = rest.find('/');
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view path =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    // Whatever stands before the last '@' is dropped: "me@zoom" leaves "zoom".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // A colon followed by a later ']' belongs to a bracketed address such as "[::1]" and starts no
    // port. An empty port is accepted, so "zoom:" gives "zoom".
    if (const size_t portColon = authority.rfind(':');
        portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        const std::string_view port = authority.substr(portColon + 1);
        for (char c : port)
            if (c < '0' || c > '9')
                return std::nullopt;
        authority = authority.substr(0, portColon);
    }
    link.host = std::string(authority);

    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        // Empty components are skipped, so "/shot//3/" gives the same path as "/shot/3".
        if (!component.empty()) {
            // Decoding comes after the split at '/', so an escaped slash (%2F) stays inside its
            // component and adds no path level.
            auto decoded = percentDecoded(component);
            if (!decoded)
                return std::nullopt;
            link.path.push_back(std::move(*decoded));
        }
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return link;
}

// A decimal number with an optional sign and nothing around it, within 1…9.
std::optional<int> slotNumber(const std::string& text) {
    const auto value = parseWholeInteger(text, 10);
    if (!value || *value < 1 || *value > 9)
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::optional<StageCommand> StageCommand::parse(std::string_view url) {
    const auto link = splitLink(url);
    if (!link || link->scheme != "mirovan" || link->host.empty())
        return std::nullopt;

    using K = Kind;
    struct Word {
        const char* host;
        const char* action;
        K kind;
    };
    static constexpr Word words[] = {
        {"zoom", "toggle", K::toggleZoom},        {"zoom", "in", K::zoomIn},
        {"zoom", "out", K::zoomOut},              {"phone", "toggle", K::togglePhone},
        {"phone", "show", K::showPhone},          {"phone", "hide", K::hidePhone},
        {"record", "toggle", K::toggleRecording}, {"record", "pause", K::pauseRecording},
        {"record", "flag", K::flagRecording},     {"still", "save", K::saveStill},
    };
    const auto& host = link->host;
    const auto& path = link->path;
    // The table applies only to a path of one word. A numbered link finds no match in it and goes
    // on to the branch below.
    if (path.size() == 1)
        for (const Word& word : words)
            if (host == word.host && path[0] == word.action)
                return simple(word.kind);

    if (host == "shot" || host == "cue") {
        // Only a shot may have a second word: "shot/3/save" stores shot 3, while "cue/3/save" has
        // two components without being an update and gives nothing.
        const bool update = host == "shot" && path.size() == 2 && path[1] == "save";
        if (path.size() != 1 && !update)
            return std::nullopt;
        const auto n = slotNumber(path[0]);
        if (!n)
            return std::nullopt;
        if (host == "cue")
            return cue(*n);
        return update ? updateShot(*n) : shot(*n);
    }
    return std::nullopt;
}

}  // namespace mirovan
