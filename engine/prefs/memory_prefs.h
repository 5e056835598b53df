#pragma once

// A preference store that lives only in memory: the default process-wide store and the one tests use.

#include "engine/prefs/prefs_store.h"

#include <cstddef>

namespace engine {

class MemoryPrefs : public PrefsStore {
public:
    MemoryPrefs() = default;
    explicit MemoryPrefs(PrefsValues values) : PrefsStore(std::move(values)) {}

    // Nothing to write; counts the call so a test can see that every write saved.
    bool save() override {
        ++mSaveCount;
        return true;
    }
    std::size_t saveCount() const { return mSaveCount; }

private:
    std::size_t mSaveCount = 0;
};

}  // namespace engine
