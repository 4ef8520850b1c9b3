#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// Decodes a byte stream that arrives in pieces of any size as UTF-8, with U+FFFD for each
// invalid sequence. A character split between two pieces is held back until the rest of
// it arrives, so a read boundary never breaks it.
class UTF8PieceDecoder {
public:
    // The text of every character the piece completes.
    std::string decode(std::string_view piece);
    // At the end of the stream: what is still held back, as U+FFFD (or nothing).
    std::string finish();

private:
    std::string m_held;
};

}  // namespace mirovan
