#include "app/DebianCopyright.h"

#include <set>
#include <vector>

namespace mirovan {
namespace {

struct Field {
    std::string name;
    std::string firstLine;
    std::vector<std::string> moreLines;
};

using Paragraph = std::vector<Field>;

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Blank lines end a paragraph, and a run of them ends just one, since a new paragraph is started
// only when the last has fields. A line that begins with a space or tab continues the latest
// field; before any field it is dropped, as is an unindented line without a colon.
std::vector<Paragraph> paragraphsOf(std::string_view file) {
    std::vector<Paragraph> paragraphs(1);
    std::size_t at = 0;
    while (at <= file.size()) {
        const std::size_t end = std::min(file.find('\n', at), file.size());
        const std::string_view line = file.substr(at, end - at);
        at = end + 1;
        if (isBlank(line)) {
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        } else if (line.front() == ' ' || line.front() == '\t') {
            if (!paragraphs.back().empty())
                paragraphs.back().back().moreLines.emplace_back(line);
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            paragraphs.back().push_back(
                {std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))), {}});
        }
    }
    return paragraphs;
}

const Field* fieldOf(const Paragraph& paragraph, std::string_view name) {
    for (const Field& field : paragraph)
        if (field.name == name)
            return &field;
    return nullptr;
}

bool startsWithNotice(std::string_view line) {
    const auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    std::string head;
    for (char c : line.substr(0, 9))
        head += lower(c);
    return head.starts_with("copyright") || head.starts_with("(c)") || line.starts_with("\u00A9");
}

// A licence's text: one space of indent taken off, and " ." standing for an empty line.
std::string licenceText(const Field& licence) {
    std::string text;
    for (const std::string& line : licence.moreLines) {
        const std::string_view content = std::string_view(line).substr(1);
        if (trimmed(content) != ".")
            text += content;
        text += '\n';
    }
    return text;
}

}  // namespace

std::string readableCopyright(std::string_view file) {
    if (!file.starts_with("Format:"))
        return std::string(file);
    std::vector<std::string> notices;
    std::set<std::string> seenNotices;
    std::string licences;
    std::set<std::string> seenLicences;
    for (const Paragraph& paragraph : paragraphsOf(file)) {
        if (const Field* copyright = fieldOf(paragraph, "Copyright")) {
            std::vector<std::string_view> lines{copyright->firstLine};
            for (const std::string& more : copyright->moreLines)
                lines.push_back(trimmed(more));
            for (const std::string_view line : lines) {
                // "N/A" says the files carry no notice: nothing to show.
                if (line.empty() || line == "." || line == "N/A" || !seenNotices.insert(std::string(line)).second)
                    continue;
                notices.push_back(startsWithNotice(line) ? std::string(line) : "Copyright " + std::string(line));
            }
        }
        const Field* licence = fieldOf(paragraph, "License");
        // The name is recorded last, so a paragraph that only names a licence does not use the
        // name up, and a later one with the text is still shown.
        if (!licence || licence->moreLines.empty() || !seenLicences.insert(licence->firstLine).second)
            continue;
        licences += licence->firstLine + "\n" + licenceText(*licence) + "\n";
    }
    std::string readable;
    for (const std::string& notice : notices)
        readable += notice + "\n";
    if (!notices.empty())
        readable += "\n";
    return readable + licences;
}

}  // namespace mirovan
