// Fuzz target for the update's signature check: a key file's PEM text, a signature file and
// the installer's bytes, as the launcher reads them before it runs a download. Input: u16
// length and the key, u16 length and the signature, the rest is the file. Any bytes verify or
// are refused, never a crash; the seed's key does sign its file.
#include "InputFile.h"
#include "Signature.h"

#include <cstdlib>
#include <string>

namespace {

// The next u16-length part; the whole rest when the length runs past the end.
std::string Part(const uint8_t *&data, size_t &size)
{
    if (size < 2) {
        const std::string rest(reinterpret_cast<const char *>(data), size);
        data += size;
        size = 0;
        return rest;
    }
    size_t length = size_t(data[0]) | size_t(data[1]) << 8;
    data += 2;
    size -= 2;
    length = length < size ? length : size;
    const std::string part(reinterpret_cast<const char *>(data), length);
    data += length;
    size -= length;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string key = Part(data, size);
    const std::string signature = Part(data, size);
    const std::string &path = WriteInputFile(data, size);
    const crypto::TSignatureCheck check = crypto::VerifyDetachedFile(path, signature, {key});
    if (check == crypto::TSignatureCheck::ReadError)
        std::abort();
    // without a key nothing verifies
    if (crypto::VerifyDetachedFile(path, signature, {}) == crypto::TSignatureCheck::Ok)
        std::abort();
    return 0;
}
