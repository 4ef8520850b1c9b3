/*
 * Builds the JSON Schema objects that describe tool inputs; the two property builders make values
 * that go into the objectSchema property list.
 */
#include "agent/protocol/MCPSchema.h"

namespace mirovan {

JSONValue objectSchema(const SchemaProperties& properties, const std::vector<std::string>& required) {
    JSONValue::Object props;
    // If a name is listed twice, the later schema replaces the earlier one.
    for (const auto& [name, schema] : properties)
        props.insert_or_assign(name, schema);
    // Names are not checked against the properties.
    JSONValue::Array requiredNames(required.begin(), required.end());
    return JSONValue::Object{
        {"type", "object"}, {"properties", std::move(props)}, {"required", std::move(requiredNames)}};
}

JSONValue schemaProperty(std::string type, std::string description) {
    return JSONValue::Object{{"type", std::move(type)}, {"description", std::move(description)}};
}

JSONValue arraySchemaProperty(std::string description, JSONValue items) {
    return JSONValue::Object{
        {"type", "array"}, {"description", std::move(description)}, {"items", std::move(items)}};
}

}  // namespace mirovan
