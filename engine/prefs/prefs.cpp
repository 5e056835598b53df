/*
 * Keeps the process-wide store in a function-local static, built on first use and never left null,
 * so prefs() can dereference it unchecked.
 */
#include "engine/prefs/prefs.h"

#include "engine/prefs/memory_prefs.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& current() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
    return store;
}

}  // namespace

PrefsStore& prefs() {
    return *current();
}

void setPrefs(std::unique_ptr<PrefsStore> store) {
    current() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

}  // namespace engine
