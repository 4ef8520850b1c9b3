#pragma once

#include <exception>
#include <string>

namespace mirovan {

// The sentence an error carries for the user; `fallback` for no error or one without a
// sentence.
inline std::string errorSentence(const std::exception_ptr& error, const std::string& fallback = {}) {
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return fallback;
    }
}

}  // namespace mirovan
