/*
 * Gathers the unrecognised members of a JSON object and writes them back later.
 */
#include "platform/core/UnknownKeys.h"

#include "platform/core/JsonCoding.h"

namespace mirovan {

UnknownKeys UnknownKeys::collect(JsonNode object, const std::set<std::string, std::less<>>& knownKeys) {
    if (!object.isObject())
        throw JsonDecodeError("expected an object");
    UnknownKeys result;
    for (auto [key, value] : object.members()) {
        // The transparent comparator allows lookup without building a string.
        if (!knownKeys.contains(key))
            result.values.insert_or_assign(std::string(key), JSONValue::fromNode(value));
    }
    return result;
}

void UnknownKeys::encode(Json& object) const {
    // Assignment replaces a member of the same name already in the object.
    for (const auto& [key, value] : values)
        object[key] = value.toJson();
}

}  // namespace mirovan
