// libcrypto, opened when a signature is first made or checked (a cadastre request, an update
// package) rather than at every start: the library is large and its symbols cost the loader
// at each start. Include after the OpenSSL headers; call through the table.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "LateLibrary.h"

#include <string>

#define VALMERO_CRYPTO_FUNCTIONS(X)                                                                       \
    X(ERR_get_error) X(ERR_error_string_n) X(ERR_clear_error) X(OSSL_PROVIDER_try_load) X(CRYPTO_free)     \
    X(OPENSSL_sk_pop_free) X(ASN1_TIME_to_tm) X(X509_free) X(X509_NAME_oneline) X(X509_get_subject_name)  \
    X(X509_check_private_key) X(X509_get0_notBefore) X(X509_get0_notAfter) X(X509_cmp_time)              \
    X(X509_get_key_usage) X(d2i_PKCS12) X(PKCS12_free) X(PKCS12_mac_present) X(PKCS12_verify_mac)          \
    X(PKCS12_parse) X(BIO_new_mem_buf) X(BIO_free) X(CMS_sign) X(CMS_ContentInfo_free) X(CMS_add1_signer) \
    X(CMS_final) X(i2d_CMS_ContentInfo) X(EVP_sha256) X(EVP_PKEY_free) X(PEM_read_bio_PUBKEY)             \
    X(EVP_PKEY_get_base_id) X(EVP_PKEY_get_bits) X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_DigestInit_ex) \
    X(EVP_DigestUpdate) X(EVP_DigestFinal_ex) X(EVP_PKEY_CTX_new) X(EVP_PKEY_CTX_free)                     \
    X(EVP_PKEY_verify_init) X(EVP_PKEY_CTX_set_rsa_padding) X(EVP_PKEY_CTX_set_signature_md)              \
    X(EVP_PKEY_CTX_set_rsa_pss_saltlen) X(EVP_PKEY_verify)

namespace crypto {

VALMERO_LATE_TABLE(TCryptoLibrary, VALMERO_CRYPTO_FUNCTIONS, "libcrypto.so.3")

// The process's libcrypto; null when it cannot be loaded, with error saying why.
const TCryptoLibrary *OpenSsl(std::string &error);

}  // namespace crypto
