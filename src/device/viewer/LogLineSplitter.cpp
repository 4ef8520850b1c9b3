#include "device/viewer/LogLineSplitter.h"

#include <cstring>

namespace mirovan {
namespace {

// The longest prefix of `text` of at most `limit` bytes that ends between characters
// (the text is valid UTF-8, so a character starts at most three bytes back).
std::size_t characterBoundaryAtMost(std::string_view text, std::size_t limit) {
    if (limit >= text.size())
        return text.size();
    std::size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

}  // namespace

void LogLineSplitter::addPiece(std::string_view piece, std::vector<std::string>& lines) {
    while (m_partial.size() + piece.size() > m_maxLineBytes) {
        const std::size_t room = m_maxLineBytes - m_partial.size();
        std::size_t cut = characterBoundaryAtMost(piece, room);
        if (cut == 0 && m_partial.empty())
            cut = room;  // a limit shorter than one character
        m_partial.append(piece.substr(0, cut));
        piece.remove_prefix(cut);
        lines.push_back(std::move(m_partial));
        m_partial.clear();
    }
    m_partial.append(piece);
}

void LogLineSplitter::feed(std::string_view text, std::vector<std::string>& lines) {
    while (!text.empty()) {
        const void* found = std::memchr(text.data(), '\n', text.size());
        if (!found) {
            addPiece(text, lines);
            return;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        addPiece(text.substr(0, length), lines);
        if (!m_partial.empty())
            lines.push_back(std::move(m_partial));
        m_partial.clear();
        text.remove_prefix(length + 1);
    }
}

std::string LogLineSplitter::takePartial() {
    std::string rest = std::move(m_partial);
    m_partial.clear();
    return rest;
}

}  // namespace mirovan
