#include "SystemError.h"

#include <cstring>

namespace os {

std::string ErrorText(int error)
{
    char buf[256];
    // The GNU strerror_r: the text may be a static one rather than buf.
    return strerror_r(error, buf, sizeof buf);
}

}  // namespace os
