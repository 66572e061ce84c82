/*
 * Hands callers one process-wide table of libcrypto functions, opened on demand.
 */
#include "OpenSslLibrary.h"

namespace crypto {

const TCryptoLibrary *OpenSsl(std::string &error)
{
    static TCryptoLibrary library;
    return os::OpenLate(library, "libcrypto", error);
}

}  // namespace crypto
