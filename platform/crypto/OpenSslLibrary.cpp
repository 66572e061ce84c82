#include "OpenSslLibrary.h"

namespace crypto {

const TCryptoLibrary *OpenSsl(std::string &error)
{
    static TCryptoLibrary library;
    if (!library.Open()) {
        error = "libcrypto cannot be loaded: " + library.Error();
        return nullptr;
    }
    return &library;
}

}  // namespace crypto
