// Fuzz target for the signing identity read from a PKCS#12 file (the bank package's
// signature): any bytes give an identity that signs, or a refusal with its reason, never a
// crash; the password of the seeds is "heslo".
#include "CmsSigner.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One file of this process, rewritten for every input (the identity is read by its path).
const std::string &InputPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/fuzz-pkcs12-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::ofstream(InputPath(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data),
                                                                        static_cast<std::streamsize>(size));
    for (const char *password : {"heslo", ""}) {
        const crypto::TLoadedIdentity loaded = crypto::LoadPkcs12(InputPath(), password);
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
