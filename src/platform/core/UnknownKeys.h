#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/JSONValue.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {

// The members of a document's JSON object that this version does not know, kept so
// that a document written by a newer version survives a load and a save.
struct UnknownKeys {
    std::map<std::string, JSONValue, std::less<>> values;

    // Every member of `object` whose name is not among `knownKeys` (all of the owner's
    // coding keys, optional ones included). Fails with JsonDecodeError for a non-object.
    static UnknownKeys collect(JsonNode object, const std::set<std::string, std::less<>>& knownKeys);

    // Writes the kept members into `object`. Owners call this before writing their own
    // members, so that a known member always wins over a kept one of the same name.
    void encode(Json& object) const;

    bool empty() const { return values.empty(); }
    friend bool operator==(const UnknownKeys&, const UnknownKeys&) = default;
};

}  // namespace mirovan
