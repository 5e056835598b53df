#pragma once
// The About screen's controller: the two studio links and the way back to the title screen (the back
// key or the back control: a click when sound is on, then the title screen 0.2 s later).

#include "engine/core/component.h"
#include "engine/resources/resources.h"

namespace engine {
class AudioSource;
}

namespace game {

class AboutScene : public engine::Component {
public:
    static constexpr double BACK_DELAY = 0.2;

    void start() override;
    void update() override;

    void onPemberfold();
    void onTarnwick();
    void onBack();

    bool mIsSoundEnabled = true;
    engine::AudioClip mAudioClip;

private:
    engine::AudioSource* mAudio = nullptr;
};

}  // namespace game
