// CMS signing with OpenSSL 3.
#include "CmsSigner.h"

#include "System.h"

#include "OpenSslLibrary.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace crypto {

namespace {

// The library, which LoadPkcs12 opened: every identity, and so every use, comes after it.
const TCryptoLibrary &Lib()
{
    // The error text is dropped here because LoadPkcs12 has already reported a failed load and
    // returned.
    std::string error;
    return *OpenSsl(error);
}

}  // namespace

// Owns all three objects. PKCS12_parse fills the fields directly, so an early return in LoadPkcs12
// frees whatever had been read; OpenSSL's free functions accept the null ones.
struct TSignIdentityData {
    EVP_PKEY *Key = nullptr;
    X509 *Cert = nullptr;
    STACK_OF(X509) *Chain = nullptr;
    ~TSignIdentityData()
    {
        Lib().EVP_PKEY_free(Key);  // OpenSSL clears private key material as it frees it
        Lib().X509_free(Cert);
        Lib().OPENSSL_sk_pop_free(reinterpret_cast<OPENSSL_STACK *>(Chain),
                                 reinterpret_cast<OPENSSL_sk_freefunc>(Lib().X509_free));
    }
};

namespace {

// A file of the largest size a personal certificate with a long chain needs, and more.
constexpr size_t kMaxPkcs12Bytes = 1u << 20;

// Empties the thread's error queue, oldest entry first, joined by "; ". Callers clear the queue
// before their work so that stale errors do not end up in the text.
std::string OpenSslReason()
{
    std::string text;
    while (const unsigned long code = Lib().ERR_get_error()) {
        char buffer[256];
        Lib().ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty())
            text += "; ";
        text += buffer;
    }
    return text;
}

// Files exported by older systems protect the key with ciphers OpenSSL 3 keeps in its
// legacy provider (RC2, 40-bit RC4); it is loaded beside the default one where installed.
void LoadProviders()
{
    // kept reachable for the whole run; OpenSSL's clean-up at exit unloads it
    static OSSL_PROVIDER *const legacy = [] {
        // The last argument keeps the default provider available as a fallback; without it,
        // loading "legacy" explicitly would switch that off. A missing legacy module is no
        // failure, so its error is cleared.
        OSSL_PROVIDER *provider = Lib().OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        Lib().ERR_clear_error();
        return provider;
    }();
    (void)legacy;
}

// struct tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 125 become month 1 of
// 2025. A missing or unreadable time gives a default date.
TCertDate DateOf(const ASN1_TIME *time)
{
    struct tm tm = {};
    if (!time || Lib().ASN1_TIME_to_tm(time, &tm) != 1)
        return {};
    return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

TLoadedIdentity Refused(TSignRefusal refusal, std::string detail = {})
{
    TLoadedIdentity result;
    result.Refusal = refusal;
    result.Detail = std::move(detail);
    return result;
}

}  // namespace

TSigningIdentity::TSigningIdentity(std::unique_ptr<TSignIdentityData> data) : FData(std::move(data)) {}

// Defined here, where TSignIdentityData is complete, because unique_ptr needs the full type to
// delete it.
TSigningIdentity::~TSigningIdentity() = default;

std::string TSigningIdentity::Subject() const
{
    // With a null buffer OpenSSL allocates the line itself, so it must go back through OpenSSL's
    // own CRYPTO_free.
    char *line = Lib().X509_NAME_oneline(Lib().X509_get_subject_name(FData->Cert), nullptr, 0);
    std::string subject = line ? line : "";
    Lib().CRYPTO_free(line, OPENSSL_FILE, OPENSSL_LINE);
    return subject;
}

void Wipe(std::string &secret)
{
    // explicit_bzero is not optimised away as a plain memset could be. It must precede clear(),
    // which sets the size to 0 but leaves the characters in memory.
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

TLoadedIdentity LoadPkcs12(const std::string &path, const std::string &password)
{
    std::string bytes, error;
    // Must stay first: everything below calls Lib(), which dereferences the loaded library.
    if (!OpenSsl(error))
        return Refused(TSignRefusal::ReadFailed, error);
    LoadProviders();
    Lib().ERR_clear_error();
    // A file over the size limit counts as not PKCS#12 rather than unreadable; errno tells the two
    // apart.
    if (!os::ReadWholeFile(path, bytes, kMaxPkcs12Bytes, &error))
        return Refused(errno == EFBIG ? TSignRefusal::NotPkcs12 : TSignRefusal::ReadFailed, error);

    // d2i_PKCS12 advances the pointer it is given, hence the separate variable.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data());
    std::unique_ptr<PKCS12, decltype(&::PKCS12_free)> p12(Lib().d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())),
                                                        Lib().PKCS12_free);
    if (!p12)
        return Refused(TSignRefusal::NotPkcs12, OpenSslReason());
    // an empty password may have been encoded as none at all
    const char *pass = password.c_str();
    // Checking the MAC first separates a wrong password from a damaged file, which PKCS12_parse
    // alone would blur. The form that verified, "" or null, is the one passed on to the parse.
    if (Lib().PKCS12_mac_present(p12.get())) {
        if (Lib().PKCS12_verify_mac(p12.get(), pass, -1) != 1) {
            if (password.empty() && Lib().PKCS12_verify_mac(p12.get(), nullptr, 0) == 1)
                pass = nullptr;
            else
                return Refused(TSignRefusal::WrongPassword);
        }
    }
    auto data = std::make_unique<TSignIdentityData>();
    if (Lib().PKCS12_parse(p12.get(), pass, &data->Key, &data->Cert, &data->Chain) != 1)
        return Refused(TSignRefusal::NotPkcs12, OpenSslReason());
    // With neither key nor certificate the refusal is NoKey; NoCertificate is kept for a key that
    // stands alone.
    if (!data->Cert)
        return Refused(data->Key ? TSignRefusal::NoCertificate : TSignRefusal::NoKey);
    if (!data->Key)
        return Refused(TSignRefusal::NoKey);
    if (Lib().X509_check_private_key(data->Cert, data->Key) != 1) {
        Lib().ERR_clear_error();
        return Refused(TSignRefusal::KeyMismatch);
    }

    // The dates are filled in before the checks, so an expired or not yet valid certificate is
    // refused with its validity still reported.
    TLoadedIdentity result;
    result.NotBefore = DateOf(Lib().X509_get0_notBefore(data->Cert));
    result.NotAfter = DateOf(Lib().X509_get0_notAfter(data->Cert));
    time_t now = std::chrono::system_clock::to_time_t(os::System().Now());
    // The first failing check decides, dates before usage. A usage of UINT32_MAX means the
    // certificate has no key usage extension and so no restriction; otherwise one of the two
    // signing bits must be set.
    if (Lib().X509_cmp_time(Lib().X509_get0_notBefore(data->Cert), &now) > 0)
        result.Refusal = TSignRefusal::NotYetValid;
    else if (Lib().X509_cmp_time(Lib().X509_get0_notAfter(data->Cert), &now) < 0)
        result.Refusal = TSignRefusal::Expired;
    else if (const uint32_t usage = Lib().X509_get_key_usage(data->Cert);
             usage != UINT32_MAX && (usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        result.Refusal = TSignRefusal::KeyUsage;
    else
        result.Identity = std::make_unique<TSigningIdentity>(std::move(data));
    return result;
}

// On failure der stays empty and detail holds the reason; der is resized only once the signature
// exists.
bool SignDetached(const TSigningIdentity &identity, const void *data, size_t size, std::string &der,
                  std::string &detail)
{
    Lib().ERR_clear_error();
    der.clear();
    // BIO_new_mem_buf takes the length as an int.
    if (size > static_cast<size_t>(INT_MAX)) {
        detail = "content over 2 GiB";
        return false;
    }
    // BIO_new_mem_buf refuses a null buffer, so empty content points at this byte with length 0
    // and can still be signed.
    static const char empty = 0;
    std::unique_ptr<BIO, decltype(&::BIO_free)> in(Lib().BIO_new_mem_buf(size ? data : &empty, static_cast<int>(size)),
                                                 Lib().BIO_free);
    // CMS_DETACHED leaves the content out of the result; CMS_BINARY stops line ends being
    // translated, so the signature covers the exact bytes.
    constexpr unsigned flags = CMS_DETACHED | CMS_BINARY;
    const TSignIdentityData &id = identity.Data();
    // CMS_PARTIAL holds the structure open so that the signer can be added with a chosen digest;
    // CMS_final then hashes the content and signs. A failed BIO leaves cms null and takes the same
    // error path.
    std::unique_ptr<CMS_ContentInfo, decltype(&::CMS_ContentInfo_free)> cms(
        in ? Lib().CMS_sign(nullptr, nullptr, id.Chain, nullptr, flags | CMS_PARTIAL) : nullptr, Lib().CMS_ContentInfo_free);
    // SHA-256 named here: verifiers refuse SHA-1 and the key's default digest may differ
    if (!cms || !Lib().CMS_add1_signer(cms.get(), id.Cert, id.Key, Lib().EVP_sha256(), flags) ||
        Lib().CMS_final(cms.get(), in.get(), nullptr, flags) != 1) {
        detail = OpenSslReason();
        return false;
    }
    // The first call only measures. The second writes and advances its pointer, so it gets a copy
    // of the buffer's address.
    const int length = Lib().i2d_CMS_ContentInfo(cms.get(), nullptr);
    if (length <= 0) {
        detail = OpenSslReason();
        return false;
    }
    der.resize(static_cast<size_t>(length));
    unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
    Lib().i2d_CMS_ContentInfo(cms.get(), &out);
    return true;
}

}  // namespace crypto
