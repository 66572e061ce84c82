// Fuzz target for the signing identity read from a PKCS#12 file (the bank package's
// signature): any bytes give an identity that signs, or a refusal with its reason, never a
// crash; the password of the seeds is "heslo".
#include "CmsSigner.h"
#include "InputFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // the identity is read by its path
    const std::string &path = WriteInputFile(data, size);
    for (const char *password : {"heslo", ""}) {
        const crypto::TLoadedIdentity loaded = crypto::LoadPkcs12(path, password);
        if ((loaded.Identity != nullptr) != (loaded.Refusal == crypto::TSignRefusal::None))
            std::abort();
        if (loaded.Identity) {
            std::string der, detail;
            if (!crypto::SignDetached(*loaded.Identity, "obsah", 5, der, detail) && detail.empty())
                std::abort();
        }
    }
    return 0;
}
