// The desktop's secret service on libsecret.
#include "SecretStore.h"

#include "LateLibrary.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace {

// libsecret and glib are opened when a password is first stored or looked up, not at start
#define VALMERO_SECRET_FUNCTIONS(X)                                                                \
    X(secret_password_store_sync) X(secret_password_lookup_sync) X(secret_password_clear_sync)     \
    X(secret_password_free) X(g_error_free)
// A libsecret or glib function called below has to be named in the list above, because the calls
// go through this table's members.
VALMERO_LATE_TABLE(TSecretLibrary, VALMERO_SECRET_FUNCTIONS, "libsecret-1.so.0")

const TSecretLibrary *Secret()
{
    // One table serves the whole process. When it cannot be opened the result is null, which each
    // method of the store answers with false.
    static TSecretLibrary library;
    return library.Open() ? &library : nullptr;
}

const SecretSchema *Schema()
{
    // "key" is the single attribute that tells passwords apart, and the null name ends the
    // attribute list. With SECRET_SCHEMA_NONE the schema's name is matched too, so passwords
    // stored under this name are not found once it is changed.
    static const SecretSchema schema = {
        "cz.valmero.Password",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// The error is dropped: its text may quote what the service was given.
bool Succeeded(const TSecretLibrary &api, GError *error)
{
    if (error == nullptr)
        return true;
    api.g_error_free(error);
    return false;
}

class TLibSecretStore : public TSecretStore {
public:
    bool Store(const std::string &key, const std::string &label, const std::string &password) override
    {
        const TSecretLibrary *api = Secret();
        if (!api)
            return false;
        GError *error = nullptr;
        // The attribute pairs are variadic and must end with a null. Storing under a key that
        // already has a password replaces it.
        const gboolean ok = api->secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       password.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
        return Succeeded(*api, error) && ok;
    }

    bool Lookup(const std::string &key, std::string &password) override
    {
        const TSecretLibrary *api = Secret();
        if (!api)
            return false;
        GError *error = nullptr;
        gchar *found = api->secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        // The error is tested first so that it gets freed. Null without an error means that no
        // password is stored for the key.
        if (!Succeeded(*api, error) || found == nullptr)
            return false;
        password = found;
        // the service's copy is wiped when freed
        api->secret_password_free(found);
        return true;
    }

    bool Clear(const std::string &key) override
    {
        const TSecretLibrary *api = Secret();
        if (!api)
            return false;
        GError *error = nullptr;
        // The call's own result is ignored: it is also false when nothing matched, and then the
        // key holds no password, which is what Clear promises.
        api->secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        return Succeeded(*api, error);
    }
};

}  // namespace

TSecretStore *DesktopSecretStore()
{
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0')
        return nullptr;
    // The store has no state of its own and belongs to this function, so callers must not delete
    // it.
    static TLibSecretStore store;
    return &store;
}
