#include "platform/core/UnknownKeys.h"

#include "platform/core/JsonCoding.h"

namespace mirovan {

UnknownKeys UnknownKeys::collect(const Json& object, const std::set<std::string, std::less<>>& knownKeys) {
    if (!object.is_object())
        throw JsonDecodeError("expected an object");
    UnknownKeys result;
    for (const auto& [key, value] : object.items()) {
        if (!knownKeys.contains(key))
            result.values.insert_or_assign(key, JSONValue::fromJson(value));
    }
    return result;
}

void UnknownKeys::encode(Json& object) const {
    for (const auto& [key, value] : values)
        object[key] = value.toJson();
}

}  // namespace mirovan
