#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/JSONValue.h"

namespace mirovan {

// Builders for the tools' input schemas: only "type", "description", "properties",
// "required" and (for arrays) "items" are ever used.
using SchemaProperties = std::vector<std::pair<std::string, JSONValue>>;

// {"type": "object", "properties": {...}, "required": [...]}; "required" is always there.
JSONValue objectSchema(const SchemaProperties& properties,
                       const std::vector<std::string>& required = {});
// {"type": type, "description": description}
JSONValue schemaProperty(std::string type, std::string description);
// An array property whose elements are objects of the given schema.
JSONValue arraySchemaProperty(std::string description, JSONValue items);

}  // namespace mirovan
