#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// The look's member-by-member reading: a member that is present, not null and decodes
// replaces `field`; anything else leaves the default in place. Returns whether it did.
template <class T>
bool readLenient(JsonNode object, std::string_view key, T& field) {
    auto member = object.find(key);
    if (!member || member->isNull())
        return false;
    try {
        field = decodeJson<T>(*member);
        return true;
    } catch (const JsonDecodeError&) {
        return false;
    }
}

// The same for an optional field: absent, null or unreadable leaves it as it was.
template <class T>
bool readLenient(JsonNode object, std::string_view key, std::optional<T>& field) {
    T value{};
    if (!readLenient(object, key, value))
        return false;
    field = std::move(value);
    return true;
}

// Logs an entry of a list that could not be read and is left out.
void logUnreadableEntry(std::string_view key, std::size_t index, const JsonDecodeError& error);

// A list read entry by entry, so that one bad entry costs only itself: an entry that does
// not decode is left out and logged. A value that is no array leaves `field` as it was.
template <class T>
bool readLenient(JsonNode object, std::string_view key, std::vector<T>& field) {
    auto member = object.find(key);
    if (!member || !member->isArray())
        return false;
    std::vector<T> entries;
    std::size_t index = 0;
    for (JsonNode entry : member->elements()) {
        try {
            entries.push_back(decodeJson<T>(entry));
        } catch (const JsonDecodeError& error) {
            logUnreadableEntry(key, index, error);
        }
        ++index;
    }
    field = std::move(entries);
    return true;
}

// The same for a list of slots, whose positions matter: null, or an entry that does not
// decode, is an empty slot.
template <class T>
bool readLenient(JsonNode object, std::string_view key, std::vector<std::optional<T>>& field) {
    auto member = object.find(key);
    if (!member || !member->isArray())
        return false;
    std::vector<std::optional<T>> slots(member->size());
    std::size_t index = 0;
    for (JsonNode entry : member->elements()) {
        if (!entry.isNull()) {
            try {
                slots[index] = decodeJson<T>(entry);
            } catch (const JsonDecodeError& error) {
                logUnreadableEntry(key, index, error);
            }
        }
        ++index;
    }
    field = std::move(slots);
    return true;
}

}  // namespace mirovan
