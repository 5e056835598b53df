#pragma once
// The simulated providers' common ground, on a persistent object "SimulatedAds": their timers (engine
// clock), their chances (drawn from the world's generator, so the world's seed replays them), and what
// they draw. A full-screen ad is a panel over the whole screen
// with the provider's name, a count-down and a close control; it ends as completed when the count
// reaches 0 and as skipped when closed before. Banners are strips at the bottom centre of the screen,
// sized in density-independent pixels times the device scale.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/ad_types.h"
#include "engine/core/component.h"
#include "engine/platform/platform.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class World;
}  // namespace engine

namespace adsdk {

class SimAdsHost : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "SimulatedAds";
    static constexpr int DEPTH_PANEL = 20000;
    static constexpr int DEPTH_BANNER = 19000;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Runs `fn` after `seconds` of engine time unless `owner` has died meanwhile.
    void later(double seconds, std::weak_ptr<bool> owner, std::function<void()> fn);
    // True with probability `p` (0 never, 1 always).
    bool chance(double p);

    // Opens the full-screen panel; false (nothing drawn) when one is already open. `onEnd` is told
    // whether the ad ran to its end (completed) or was closed early (skipped).
    bool openPanel(const std::string& provider, const std::string& kind, double seconds, double skipChance,
                   std::function<void(bool completed)> onEnd);
    bool panelOpen() const;
    const std::string& panelProvider() const { return mPanelProvider; }
    const std::string& panelKind() const { return mPanelKind; }
    // Seconds left on the panel's count-down (0 when none is open).
    double panelRemaining() const;
    // The close control: ends the open ad as skipped (or completed when its count is done).
    void pressClose();

    void showBanner(const std::string& provider, BannerSize size);
    void hideBanner(const std::string& provider);
    bool bannerShown(const std::string& provider) const;
    // The shown banner's place on the screen in pixels (origin bottom-left), or an empty rectangle.
    engine::ScreenRect bannerRect(const std::string& provider) const;

    // Screen pixels per density-independent pixel: dpi / 160, 1 when the platform reports no dpi.
    static float deviceScale();

private:
    struct Banner {
        engine::GameObject* object = nullptr;
        engine::Sprite* strip = nullptr;
        engine::Label* text = nullptr;
        BannerSize size;
        bool shown = false;
    };
    void finishPanel(bool completed);
    // Writes the count-down and schedules its next second.
    void showCount(int serial);
    void layout();
    Banner& banner(const std::string& provider);

    engine::GameObject* mPanel = nullptr;
    std::vector<engine::Sprite*> mDims;
    engine::Sprite* mCard = nullptr;
    engine::Label* mProviderLabel = nullptr;
    engine::Label* mKindLabel = nullptr;
    engine::Label* mCountLabel = nullptr;
    engine::GameObject* mClose = nullptr;
    std::string mPanelProvider, mPanelKind;
    double mPanelEnds = 0;
    int mPanelSerial = 0;
    std::function<void(bool)> mOnEnd;
    std::map<std::string, Banner> mBanners;
};

}  // namespace adsdk
