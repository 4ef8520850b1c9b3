#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// Cuts one stream's text into lines at line feeds. What follows the last line feed waits
// for the next piece; a line that grows past `maxLineBytes` without a line feed is cut
// there (at a character boundary) and the rest continues as the next line, so a stream
// without line feeds cannot grow memory without end. Nothing is trimmed; empty lines are
// skipped.
class LogLineSplitter {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    explicit LogLineSplitter(std::size_t maxLineBytes = kMaxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // Appends the lines that `text` completes to `lines`.
    void feed(std::string_view text, std::vector<std::string>& lines);
    // The unfinished line, which is then forgotten (for the end of the stream).
    std::string takePartial();
    const std::string& partial() const { return m_partial; }

private:
    void addPiece(std::string_view piece, std::vector<std::string>& lines);

    std::size_t m_maxLineBytes;
    std::string m_partial;
};

}  // namespace mirovan
