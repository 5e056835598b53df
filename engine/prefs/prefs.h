#pragma once

// The process-wide preference store. It starts as a MemoryPrefs, so code and tests that never set
// one up still work; the desktop app installs a FilePrefs(defaultPrefsPath()) at start-up.

#include "engine/prefs/prefs_store.h"

#include <memory>

namespace engine {

PrefsStore& prefs();

// Replaces the process-wide store (nullptr puts back a fresh, empty MemoryPrefs). References taken
// from prefs() before the call refer to the old store, which is destroyed here.
void setPrefs(std::unique_ptr<PrefsStore> store);

}  // namespace engine
