#pragma once
// libcurl, loaded when the first picture is fetched rather than linked into the program: its TLS
// libraries cost megabytes at every start, and most games (every local one) never fetch a picture.
// The functions the downloader calls, looked up once; the library stays loaded for the process.

#include <curl/curl.h>

#include <string>

namespace backends::download {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
};

// The loaded library, or null (with the reason in `error`) when it or one of its functions is
// missing. Loaded at the first call; later calls give the same answer.
const CurlLibrary* curlLibrary(std::string* error = nullptr);

}  // namespace backends::download
