/*
 * Opens the shared libcurl with dlopen and fills a table of function pointers, through which
 * callers reach it. curlLibrary runs load once and keeps the outcome in a static, handing out the
 * table only when every lookup succeeded. A failed load is kept as well and not tried again.
 */
#include "backends/download/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace backends::download {

namespace {

template <class F>
bool find(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    // Only the first missing name is kept: with curl_multi_poll and curl_multi_wakeup both absent,
    // the error names curl_multi_poll.
    if (!slot && error.empty()) error = std::string("libcurl has no ") + name;
    return slot != nullptr;
}

struct Loaded {
    CurlLibrary lib;
    bool ok = false;
    std::string error;
};

Loaded load() {
    Loaded l;
    // RTLD_NOW resolves the library's function references here, so an unresolved one fails this
    // load instead of a later call.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("libcurl could not be loaded: ") + (why ? why : "not found");
        return l;
    }
    CurlLibrary& c = l.lib;
    bool ok = find(handle, "curl_global_init", c.global_init, l.error);
    // find stands left of && so that it still runs after an earlier failure; the other way round,
    // the remaining slots would be skipped.
    ok = find(handle, "curl_global_cleanup", c.global_cleanup, l.error) && ok;
    ok = find(handle, "curl_easy_init", c.easy_init, l.error) && ok;
    ok = find(handle, "curl_easy_setopt", c.easy_setopt, l.error) && ok;
    ok = find(handle, "curl_easy_getinfo", c.easy_getinfo, l.error) && ok;
    ok = find(handle, "curl_easy_cleanup", c.easy_cleanup, l.error) && ok;
    ok = find(handle, "curl_easy_strerror", c.easy_strerror, l.error) && ok;
    ok = find(handle, "curl_multi_init", c.multi_init, l.error) && ok;
    ok = find(handle, "curl_multi_cleanup", c.multi_cleanup, l.error) && ok;
    ok = find(handle, "curl_multi_add_handle", c.multi_add_handle, l.error) && ok;
    ok = find(handle, "curl_multi_remove_handle", c.multi_remove_handle, l.error) && ok;
    ok = find(handle, "curl_multi_perform", c.multi_perform, l.error) && ok;
    ok = find(handle, "curl_multi_poll", c.multi_poll, l.error) && ok;
    ok = find(handle, "curl_multi_wakeup", c.multi_wakeup, l.error) && ok;
    ok = find(handle, "curl_multi_info_read", c.multi_info_read, l.error) && ok;
    l.ok = ok;
    return l;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads arriving during the first load wait here until it is complete; afterwards `loaded`
    // is only read.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace backends::download
