/*
 * Keeps secrets as items of the desktop keyring, which read, write and remove find by the same
 * pair of attributes, service and account. These calls block until the keyring answers, and a
 * reported GError becomes a SecretStoreError through fail. isServiceAvailable is a separate probe
 * that talks to the session bus directly and touches no item.
 */
#include "platform/qt/LibsecretSecretStore.h"

#include <cstdlib>

// libsecret's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <libsecret/secret.h>

namespace mirovan {

namespace {

const SecretSchema* schema() {
    // With SECRET_SCHEMA_NONE the schema's name takes part in matching, so changing it or an
    // attribute name would leave items already stored unfound. The entry with a null name ends the
    // attribute list.
    static const SecretSchema value = {
        "io.mirovan.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

// Turns a GError into SecretStoreError; the keyring's messages never carry the secret.
[[noreturn]] void fail(const char* what, GError* error) {
    std::string message = std::string(what) + ": " + (error ? error->message : "unknown error");
    // Frees the error only after its text has been copied into the message.
    g_clear_error(&error);
    throw SecretStoreError(message);
}

}  // namespace

bool LibsecretSecretStore::isServiceAvailable(std::chrono::milliseconds timeout) {
    // Without an address GLib would try to launch a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as no bus.
    if (!address || !*address)
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    // The shared connection would otherwise end the whole program when the bus goes away.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    // Ping needs no unlocked keyring and reads no item. No flag forbids auto-start, so the bus may
    // launch the service, and the timeout covers that launch too.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                  "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(timeout.count()),
                                                  nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

std::optional<std::string> LibsecretSecretStore::read(std::string_view service, std::string_view account) {
    // A string_view need not end in a null byte, which the C interface requires, hence the copies.
    const std::string serviceText(service), accountText(account);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", serviceText.c_str(),
                                                "account", accountText.c_str(), nullptr);
    // A null secret can mean a failure or simply no matching item, so the error has to be looked
    // at first.
    if (error)
        fail("cannot read from the keyring", error);
    if (!secret)
        return std::nullopt;
    std::string result(secret);
    secret_password_free(secret);  // wipes the copy in memory
    return result;
}

void LibsecretSecretStore::write(std::string_view service, std::string_view account, std::string_view secret) {
    const std::string serviceText(service), accountText(account), secretText(secret);
    const std::string label = "Mirovan: " + serviceText + " (" + accountText + ")";
    GError* error = nullptr;
    // When an item with the same service and account exists, its secret is replaced instead of a
    // second item being added. The closing null ends the attribute list.
    gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 secretText.c_str(), nullptr, &error, "service",
                                                 serviceText.c_str(), "account", accountText.c_str(), nullptr);
    if (!stored)
        fail("cannot write to the keyring", error);
}

void LibsecretSecretStore::remove(std::string_view service, std::string_view account) {
    const std::string serviceText(service), accountText(account);
    GError* error = nullptr;
    // The result is ignored because it is false also when nothing matched; only an error counts,
    // so removing an absent secret succeeds quietly.
    secret_password_clear_sync(schema(), nullptr, &error, "service", serviceText.c_str(), "account",
                               accountText.c_str(), nullptr);
    if (error)
        fail("cannot remove from the keyring", error);
}

}  // namespace mirovan
