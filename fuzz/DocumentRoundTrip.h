// What every document fuzz target checks: whatever decodes must encode, and what it
// encodes to must decode back to a value that encodes to the same text. A document
// that loads but cannot be saved, or changes on each save, would lose the user's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/JsonCoding.h"
#include "platform/core/JsonDocument.h"

namespace mirovan::fuzz {

[[noreturn]] inline void unstable(const char* what, const std::string& detail) {
    std::fprintf(stderr, "round trip broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

template <class T>
void roundTrip(std::string_view text) {
    T value;
    try {
        value = decodeJson<T>(ParsedJson(text).root());
    } catch (const std::exception&) {
        return;  // refused: fine
    }
    std::string written;
    try {
        written = writeJson(encodeJson(value));
    } catch (const std::exception& error) {
        unstable("a decoded document cannot be encoded", error.what());
    }
    std::string rewritten;
    try {
        rewritten = writeJson(encodeJson(decodeJson<T>(ParsedJson(written).root())));
    } catch (const std::exception& error) {
        unstable("an encoded document does not decode", std::string(error.what()) + "\n" + written);
    }
    if (rewritten != written)
        unstable("a second round trip changes the document", written + "\n" + rewritten);
}

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mirovan::fuzz
