// The system's text for an error number (errno), in the user's language as the C library
// gives it (UTF-8). Thread-safe, unlike strerror.
#pragma once

#include <string>

namespace os {

std::string ErrorText(int error);

}  // namespace os
