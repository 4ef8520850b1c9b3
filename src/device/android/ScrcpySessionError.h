/*
 * Carries a stream failure as a std::runtime_error whose kind callers can test without reading the
 * message.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mirovan {

class ScrcpySessionError : public std::runtime_error {
public:
    enum class Kind { unexpectedCodec, invalidPacketSize, serverResourceMissing, invalidSessionHeader };

    // Only unexpectedCodec and invalidPacketSize put `value` in their text; the other kinds can
    // leave it at 0.
    explicit ScrcpySessionError(Kind kind, uint32_t value = 0);
    Kind kind() const { return m_kind; }
    uint32_t value() const { return m_value; }
    static std::string description(Kind kind, uint32_t value);

private:
    Kind m_kind;
    uint32_t m_value;
};

}  // namespace mirovan
