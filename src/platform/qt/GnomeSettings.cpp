#include "platform/qt/GnomeSettings.h"

// GLib's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <gio/gio.h>

namespace mirovan {

std::optional<std::string> gnomeTextSetting(const std::string& schemaName, const std::string& key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaName.c_str(), TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<std::string> value;
    if (g_settings_schema_has_key(schema, key.c_str())) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        GVariant* stored = g_settings_get_value(settings, key.c_str());
        if (g_variant_is_of_type(stored, G_VARIANT_TYPE_STRING))
            value = g_variant_get_string(stored, nullptr);
        g_variant_unref(stored);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return value;
}

}  // namespace mirovan
