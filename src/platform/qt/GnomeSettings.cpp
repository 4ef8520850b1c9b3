#include "platform/qt/GnomeSettings.h"

// GLib's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <gio/gio.h>

namespace mirovan {

namespace {

// The stored value of a key, or null when its schema or the key is missing; the caller
// unrefs it.
GVariant* storedValue(const std::string& schemaName, const std::string& key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaName.c_str(), TRUE);
    if (!schema)
        return nullptr;
    GVariant* stored = nullptr;
    if (g_settings_schema_has_key(schema, key.c_str())) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        stored = g_settings_get_value(settings, key.c_str());
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return stored;
}

}  // namespace

std::optional<std::string> gnomeTextSetting(const std::string& schemaName, const std::string& key) {
    GVariant* stored = storedValue(schemaName, key);
    if (!stored)
        return std::nullopt;
    std::optional<std::string> value;
    if (g_variant_is_of_type(stored, G_VARIANT_TYPE_STRING))
        value = g_variant_get_string(stored, nullptr);
    g_variant_unref(stored);
    return value;
}

std::optional<bool> gnomeFlagSetting(const std::string& schemaName, const std::string& key) {
    GVariant* stored = storedValue(schemaName, key);
    if (!stored)
        return std::nullopt;
    std::optional<bool> value;
    if (g_variant_is_of_type(stored, G_VARIANT_TYPE_BOOLEAN))
        value = g_variant_get_boolean(stored) != FALSE;
    g_variant_unref(stored);
    return value;
}

}  // namespace mirovan
