// Detached signatures over a file: RSA-PSS with SHA-256 (any salt length), the form that
//   openssl dgst -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:digest \
//                -sign key.pem -out file.sig file
// writes. Public keys are PEM "PUBLIC KEY" texts (openssl pkey -pubout); only RSA keys of at
// least 2048 bits count. The file is read once, block by block, through the system seam.
#pragma once

#include <string>
#include <vector>

namespace crypto
{

enum class TSignatureCheck {
    Ok,
    NoKey,     // none of the keys is a usable RSA public key
    Mismatch,  // the signature is empty, malformed or made over other bytes or by another key
    ReadError, // the file cannot be read (errno says why)
};

// The bytes of fd from its start to its end, against every key in turn.
TSignatureCheck VerifyDetached(int fd, const std::string &signature, const std::vector<std::string> &keysPem);
TSignatureCheck VerifyDetachedFile(const std::string &path, const std::string &signature,
                                   const std::vector<std::string> &keysPem);

} // namespace crypto
