/*
 * Sends each source's plays and stops to the one installed device under the source's id, scaling
 * volume by a shared master level.
 */
#include "engine/audio/audio.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& deviceSlot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
int gNextSourceId = 1;
}  // namespace

AudioDevice& audioDevice() {
    return *deviceSlot();
}

std::unique_ptr<AudioDevice> setAudioDevice(std::unique_ptr<AudioDevice> device) {
    // Null becomes the silent device, so audioDevice() can dereference the slot unchecked.
    if (!device) device = std::make_unique<NullAudioDevice>();
    // The swap leaves the old device in the parameter, handing its ownership to the caller.
    std::swap(device, deviceSlot());
    return device;
}

AudioSource::AudioSource() : mId(gNextSourceId++) {
    setReceivesUpdates(false);
}

namespace {
float gMasterVolume = 1.0f;
}

void setMasterVolume(float volume) {
    gMasterVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
}

float masterVolume() {
    return gMasterVolume;
}

void AudioSource::play() {
    if (!mClip.valid || mMute) return;
    // Volumes are read only here: 0.5 and 0.5 send 0.25, and later changes wait for another play.
    audioDevice().play(mId, mClip, mVolume * masterVolume());
}

void AudioSource::playOneShot(const AudioClip& clip) {
    if (!clip.valid || mMute) return;
    audioDevice().play(mId, clip, mVolume * masterVolume());
}

void AudioSource::stop() {
    audioDevice().stop(mId);
}

}  // namespace engine
