#pragma once

#include <optional>
#include <string_view>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// The look's member-by-member reading: a member that is present, not null and decodes
// replaces `field`; anything else leaves the default in place. Returns whether it did.
template <class T>
bool readLenient(const Json& object, std::string_view key, T& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return false;
    try {
        field = decodeJson<T>(*it);
        return true;
    } catch (const JsonDecodeError&) {
        return false;
    }
}

// The same for an optional field: absent, null or unreadable leaves it as it was.
template <class T>
bool readLenient(const Json& object, std::string_view key, std::optional<T>& field) {
    T value{};
    if (!readLenient(object, key, value))
        return false;
    field = std::move(value);
    return true;
}

}  // namespace mirovan
