// libcurl, opened when the first transfer needs it (an update check, a web service, a mail)
// rather than at every start with its many dependencies. Include this instead of curl.h:
// the functions are called through the table (curl->curl_easy_setopt(...)).
#pragma once

// curl.h's type-checking wrappers would call the linked functions by name
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "LateLibrary.h"

#include <string>

#define VALMERO_CURL_FUNCTIONS(X)                                                                 \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) X(curl_easy_perform) \
    X(curl_easy_getinfo) X(curl_easy_strerror) X(curl_slist_append) X(curl_slist_free_all)       \
    X(curl_mime_init) X(curl_mime_free) X(curl_mime_addpart) X(curl_mime_data) X(curl_mime_filedata) \
    X(curl_mime_filename) X(curl_mime_type) X(curl_mime_encoder) X(curl_mime_headers)            \
    X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle)  \
    X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_wakeup) X(curl_multi_info_read)

namespace net {

VALMERO_LATE_TABLE(TCurlLibrary, VALMERO_CURL_FUNCTIONS, "libcurl.so.4")

// The process's libcurl, its global set-up done; null when it cannot be loaded, with error
// saying why.
const TCurlLibrary *Curl(std::string &error);

}  // namespace net
