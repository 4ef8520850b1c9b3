#pragma once

#include <exception>
#include <string>

namespace mirovan {

// The sentence an error carries for the user; `fallback` for an error that has none.
inline std::string errorSentence(const std::exception_ptr& error, const std::string& fallback = {}) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return fallback;
    }
}

}  // namespace mirovan
