#include "CurlLibrary.h"

namespace net {

const TCurlLibrary *Curl(std::string &error)
{
    static TCurlLibrary library;
    if (!os::OpenLate(library, "libcurl", error))
        return nullptr;
    // not thread-safe in libcurl itself, so done once before any transfer
    static std::once_flag once;
    std::call_once(once, [] { library.curl_global_init(CURL_GLOBAL_DEFAULT); });
    return &library;
}

}  // namespace net
