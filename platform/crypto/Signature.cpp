// Verifying detached RSA-PSS signatures with OpenSSL.
#include "Signature.h"

#include "System.h"

#include "OpenSslLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>

namespace crypto
{
namespace
{

// Inclusive limit: ReadKey accepts a key of exactly 2048 bits and refuses one of 2047.
constexpr int kMinKeyBits = 2048;

// The library, which VerifyDetached opened before anything else.
const TCryptoLibrary &Lib()
{
    std::string error;
    return *OpenSsl(error);
}

struct TKeyFree {
    void operator()(EVP_PKEY *key) const { Lib().EVP_PKEY_free(key); }
};
using TKey = std::unique_ptr<EVP_PKEY, TKeyFree>;

// Gives null for a text that is no RSA public key of sufficient length; VerifyDetached passes over
// such entries, so one bad key does not spoil the others.
TKey ReadKey(const std::string &pem)
{
    // The BIO reads the bytes of pem in place, without copying them, so pem must outlive it.
    std::unique_ptr<BIO, decltype(&::BIO_free)> bio(Lib().BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  Lib().BIO_free);
    if (!bio)
        return nullptr;
    TKey key(Lib().PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // a short or foreign key would make any signature of it worth little
    if (!key || Lib().EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA || Lib().EVP_PKEY_get_bits(key.get()) < kMinKeyBits)
        return nullptr;
    return key;
}

// Rewinds first, so the caller's file position does not matter, and leaves fd at its end. A
// descriptor that cannot seek, such as a pipe, fails here.
bool Sha256OfFile(int fd, unsigned char (&digest)[EVP_MAX_MD_SIZE], unsigned &length)
{
    os::ISystem &sys = os::System();
    if (sys.Seek(fd, 0, SEEK_SET) != 0)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&::EVP_MD_CTX_free)> ctx(Lib().EVP_MD_CTX_new(), Lib().EVP_MD_CTX_free);
    if (!ctx || Lib().EVP_DigestInit_ex(ctx.get(), Lib().EVP_sha256(), nullptr) != 1)
        return false;
    std::unique_ptr<char[]> block(new char[1 << 16]);
    for (;;) {
        const ssize_t n = sys.Read(fd, block.get(), 1 << 16);
        // A read interrupted by a signal has delivered nothing and is repeated; a short read is
        // hashed as it comes, and only 0 ends the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        Lib().EVP_DigestUpdate(ctx.get(), block.get(), static_cast<size_t>(n));
    }
    return Lib().EVP_DigestFinal_ex(ctx.get(), digest, &length) == 1;
}

bool Verifies(EVP_PKEY *key, const std::string &signature, const unsigned char *digest, unsigned length)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&::EVP_PKEY_CTX_free)> ctx(Lib().EVP_PKEY_CTX_new(key, nullptr),
                                                                     Lib().EVP_PKEY_CTX_free);
    // The context must be initialised for verifying before its parameters are set. The digest is
    // already computed, so SHA-256 is named here only for the padding check. Verification gives 0
    // for a wrong signature and may give a negative number for an error; comparing with 1 turns
    // both into false.
    return ctx && Lib().EVP_PKEY_verify_init(ctx.get()) == 1 &&
           Lib().EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PSS_PADDING) == 1 &&
           Lib().EVP_PKEY_CTX_set_signature_md(ctx.get(), Lib().EVP_sha256()) == 1 &&
           Lib().EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx.get(), RSA_PSS_SALTLEN_AUTO) == 1 &&
           Lib().EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.data()), signature.size(),
                           digest, length) == 1;
}

} // namespace

TSignatureCheck VerifyDetached(int fd, const std::string &signature, const std::vector<std::string> &keysPem)
{
    // without the library no key can be read: nothing is taken as signed
    if (std::string error; !OpenSsl(error))
        return TSignatureCheck::NoKey;
    std::vector<TKey> keys;
    for (const std::string &pem : keysPem)
        if (TKey key = ReadKey(pem))
            keys.push_back(std::move(key));
    if (keys.empty())
        return TSignatureCheck::NoKey;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // The file is hashed once and the digest tried against each key.
    if (!Sha256OfFile(fd, digest, length))
        return TSignatureCheck::ReadError;
    // Tested after hashing, so an unreadable file gives ReadError even when the signature is
    // empty.
    if (signature.empty())
        return TSignatureCheck::Mismatch;
    for (const TKey &key : keys)
        if (Verifies(key.get(), signature, digest, length))
            return TSignatureCheck::Ok;
    return TSignatureCheck::Mismatch;
}

TSignatureCheck VerifyDetachedFile(const std::string &path, const std::string &signature,
                                   const std::vector<std::string> &keysPem)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, which ends
    // as ReadError.
    os::FileHandle fd(os::System().Open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0));
    if (!fd)
        return TSignatureCheck::ReadError;
    return VerifyDetached(fd.Get(), signature, keysPem);
}

} // namespace crypto
