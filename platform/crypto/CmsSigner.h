// Detached CMS signatures (DER, SHA-256, binary content, the signer's certificate and its
// chain included) with a key and certificate read from a PKCS#12 file.
//
// A certificate is refused unless its file holds the private key that belongs to it, the
// time of signing (the system seam's clock) lies in its validity and its key usage, when it
// states one, allows signatures. The key lives only as long as its TSigningIdentity.
#pragma once

#include <memory>
#include <string>

namespace crypto {

enum class TSignRefusal {
    None,
    ReadFailed,     // the file cannot be read (Detail: the system's reason)
    NotPkcs12,      // no PKCS#12 file, or damaged
    WrongPassword,  // its integrity check fails with the password given
    NoCertificate,  // no certificate in it
    NoKey,          // no private key in it
    KeyMismatch,    // the key is not the certificate's
    NotYetValid,
    Expired,
    KeyUsage,  // the certificate's key usage forbids signing
};

// A calendar date of a certificate's validity (UTC).
struct TCertDate {
    int Day = 0, Month = 0, Year = 0;
};

struct TSignIdentityData;

class TSigningIdentity {
public:
    explicit TSigningIdentity(std::unique_ptr<TSignIdentityData> data);
    ~TSigningIdentity();
    TSigningIdentity(const TSigningIdentity &) = delete;
    TSigningIdentity &operator=(const TSigningIdentity &) = delete;
    // The certificate's subject in OpenSSL's one-line form (UTF-8).
    std::string Subject() const;
    const TSignIdentityData &Data() const { return *FData; }

private:
    std::unique_ptr<TSignIdentityData> FData;
};

struct TLoadedIdentity {
    std::unique_ptr<TSigningIdentity> Identity;  // null when refused
    TSignRefusal Refusal = TSignRefusal::None;
    std::string Detail;   // the system's or OpenSSL's reason, where there is one
    TCertDate NotBefore;  // set for a refused validity
    TCertDate NotAfter;
};

// Reads the file through the system seam. The password is used and not kept.
TLoadedIdentity LoadPkcs12(const std::string &path, const std::string &password);

// The detached signature over size bytes at data; false with Detail on failure.
bool SignDetached(const TSigningIdentity &identity, const void *data, size_t size, std::string &der,
                  std::string &detail);

// Overwrites a secret's bytes in place (not optimised away), then empties it.
void Wipe(std::string &secret);

}  // namespace crypto
