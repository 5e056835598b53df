#pragma once
// Sound output. AudioSource is the component the game plays clips on; an AudioDevice (chosen by the
// backend) makes the sound. Each source plays one clip at a time: a new play replaces the one playing.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/resources/resources.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(int sourceId, const AudioClip& clip, float volume) = 0;
    virtual void stop(int sourceId) = 0;
};

// Plays nothing (no audio hardware, or sound off at the device level).
class NullAudioDevice : public AudioDevice {
public:
    void play(int, const AudioClip&, float) override {}
    void stop(int) override {}
};

// Remembers what was played, for tests and headless runs: every play is counted, and the most recent
// ones are kept (a long simulated run would otherwise grow without bound).
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t KEPT_PLAYS = 4096;
    struct Play {
        int sourceId;
        std::string clip;
    };
    void play(int sourceId, const AudioClip& clip, float) override {
        ++mCount;
        if (mPlays.size() == KEPT_PLAYS)
            mPlays.erase(mPlays.begin(), mPlays.begin() + static_cast<std::ptrdiff_t>(KEPT_PLAYS / 2));
        mPlays.push_back({sourceId, clip.path});
    }
    void stop(int) override {}
    // The most recent plays, oldest first.
    const std::vector<Play>& plays() const { return mPlays; }
    std::size_t playCount() const { return mCount; }
    void clear() {
        mPlays.clear();
        mCount = 0;
    }

private:
    std::vector<Play> mPlays;
    std::size_t mCount = 0;
};

AudioDevice& audioDevice();
// Every source's plays are scaled by this (0 to 1; the player's volume). Out of range is clamped.
void setMasterVolume(float volume);
float masterVolume();
// Installs the device; returns the previous one.
std::unique_ptr<AudioDevice> setAudioDevice(std::unique_ptr<AudioDevice> device);

class AudioSource : public Component {
public:
    AudioSource();
    const AudioClip* clip() const { return mClip.valid ? &mClip : nullptr; }
    void setClip(const AudioClip& clip) { mClip = clip; }
    void play();
    void playOneShot(const AudioClip& clip);
    void stop();
    float volume() const { return mVolume; }
    void setVolume(float v) { mVolume = v; }
    bool mute() const { return mMute; }
    void setMute(bool m) { mMute = m; }
    int id() const { return mId; }

    void onDestroy() override { stop(); }

private:
    AudioClip mClip;
    float mVolume = 1.0f;
    bool mMute = false;
    int mId;
};

}  // namespace engine
