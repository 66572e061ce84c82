// TSecretStore: passwords kept by the desktop's secret service (the user's keyring, reached
// through libsecret over the session bus) instead of in a file. One password per key; keys
// and passwords are UTF-8.
#pragma once

#include <string>

class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // False when the service could not keep it (none runs, the keyring stays locked).
    virtual bool Store(const std::string &key, const std::string &label, const std::string &password) = 0;
    // True with the password when the service holds one for the key.
    virtual bool Lookup(const std::string &key, std::string &password) = 0;
    // True when the service holds no password for the key afterwards.
    virtual bool Clear(const std::string &key) = 0;
};

// The desktop's secret service; null where the session announces no bus (a console, tests,
// CI), so no caller waits for a service that cannot answer.
TSecretStore *DesktopSecretStore();
