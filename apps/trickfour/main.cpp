// trickfour: the card game in a desktop window.

#include <malloc.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "apps/trickfour/auto_seat.h"
#include "apps/trickfour/match_log.h"
#include "backends/download/curl_picture_downloader.h"
#include "backends/sdl/sdl_backend.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/picture_download.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_path.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/ads/ads_settings.h"
#include "game/frontend/settings.h"
#include "game/frontend/settings_panel.h"
#include "game/frontend/window_keys.h"
#include "game/online/online_settings.h"
#include "game/scenes/ads_setup.h"
#include "game/scenes/register_scenes.h"

namespace fs = std::filesystem;

namespace {

// On Linux the /proc link names the running program whatever the current folder is. Where it
// cannot be read, argv[0] is taken relative to the current folder instead.
fs::path executableFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// --assets when given, else $TRICKFOUR_ASSETS, the build tree's assets, the installed ones.
std::optional<fs::path> chooseAssetFolder(const std::string& option,
                                          const std::vector<fs::path>& candidates) {
    std::error_code ec;
    if (!option.empty()) {
        if (fs::is_directory(option, ec)) {
            if (!fs::is_regular_file(fs::path(option) / "manifest.txt", ec))
                std::cerr << "trickfour: " << option
                          << " has no manifest.txt; pictures it lacks stay empty\n";
            return fs::path(option);
        }
        // The folder asked for is the only one used: the message names it, and where the game's own
        // pictures are when there are some, not the folders it never looked in.
        std::cerr << "trickfour: --assets " << option
                  << " is not a folder. The game runs with empty pictures and no sound";
        if (auto found = engine::findAssetFolder(candidates))
            std::cerr << "; the game's own are in " << found->lexically_normal().string()
                      << " (leave --assets out to use them)";
        std::cerr << ".\n";
        return std::nullopt;
    }
    if (auto found = engine::findAssetFolder(candidates)) return found;
    std::cerr << "trickfour: no game assets found (looked in";
    for (const auto& c : candidates) std::cerr << " " << c.lexically_normal().string();
    std::cerr
        << "). The game runs with empty pictures and no sound; build the trickfour_assets target, or pass "
           "--assets DIR or set TRICKFOUR_ASSETS.\n";
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures, their resampled copies and the software renderer's scratch surfaces are large blocks
    // that come and go: each gets a mapping of its own, so its memory goes back to the system when it
    // is freed (by default the allocator soon keeps such blocks in its heap for good).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    backends::sdl::SdlOptions options;
    options.started = std::chrono::steady_clock::now();

    CLI::App app{"Trickfour: a four-seat trick-taking card game"};
    std::string assets, prefsFile, scene = game::FIRST_SCENE, screenshot;
    app.add_option("--assets", assets, "Folder of the game's pictures and sounds (with manifest.txt)");
    app.add_option("--prefs", prefsFile, "Preferences file (default: the desktop's settings folder)");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(160, 16384));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(90, 16384));
    std::string sceneList;
    for (const char* name : game::SCENE_NAMES) sceneList += std::string(sceneList.empty() ? "" : ", ") + name;
    app.add_option("--scene", scene, "Scene to open first: " + sceneList + " (default " + scene + ")")
        ->check(CLI::Validator(
            [&sceneList](std::string& name) {
                for (const char* known : game::SCENE_NAMES)
                    if (name == known) return std::string();
                return "there is no scene named \"" + name + "\"; the scenes are " + sceneList;
            },
            "SCENE"));
    app.add_option("--frames", options.frames,
                   "Quit after drawing this many frames (for tests and measurements)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot,
                   "Save the last frame to this file before quitting (.png or .bmp)");
    std::optional<std::uint64_t> seed;
    CLI::Option* seedOption = app.add_option(
        "--seed", seed,
        "Seed of the match's random draws (guest name and avatar, the bots' names, avatars, bids and "
        "waits); default: a new one at every start, written to the log. Given, it also deals the cards "
        "(instead of a deck shuffled from the clock) and the game is played locally against the bots");
    app.add_flag("--fixed-step", options.fixedStep,
                 "Move the game clock on by exactly 1/60 s each frame, whatever the wall clock does; with "
                 "--seed, --frames and --screenshot every run draws the same picture");
    bool fullscreen = false;
    app.add_flag("--fullscreen", fullscreen,
                 "Start over the whole screen (remembered; F11 or Alt+Enter switches back to a window)");
    bool autoplay = false;
    app.add_flag("--autoplay", autoplay,
                 "The computer plays your seat as the time-outs would (it confirms the bid the chooser "
                 "shows, each turn is left to its time-out): a game that plays itself");
    std::string server;
    CLI::Option* serverOption =
        app.add_option(
               "--server", server,
               "Room server to meet other players at, HOST:PORT, or several, HOST:PORT,HOST:PORT,... tried "
               "in "
               "turn (default: the settings file's SERVER_ADDRESS, else the one set in Settings, else "
               "127.0.0.1:7450); when none answers "
               "the game is played against bots")
            ->check([](const std::string& text) {
                return game::parseServerList(text).empty() ? "expected HOST:PORT[,HOST:PORT...], got " + text
                                                           : std::string();
            });
    seedOption->excludes(serverOption);
    app.footer(
        "Settings (the ads, the store page, the studio pages): a JSON file at $TRICKFOUR_SETTINGS, else "
        "settings.json beside the preferences file (by default " +
        (engine::defaultPrefsPath().parent_path() / "settings.json").string() +
        "). Its \"ads\" object sets the ad configuration, the ad identifiers and the simulated "
        "providers' behaviour; \"useAds\": false turns every ad off.");
    CLI11_PARSE(app, argc, argv);
    options.screenshot = screenshot;

    // Without a seed of its own every start would draw the same guest name and avatar, and the same
    // bots: a fresh seed each time, logged so that a game can be replayed with --seed.
    std::random_device entropy;
    const std::uint64_t matchSeed =
        seed ? *seed : (static_cast<std::uint64_t>(entropy()) << 32) ^ static_cast<std::uint64_t>(entropy());
    engine::logInfo("Random seed " + std::to_string(matchSeed) + " (--seed repeats it)");

    engine::setPrefs(std::make_unique<engine::FilePrefs>(prefsFile.empty() ? engine::defaultPrefsPath()
                                                                           : fs::path(prefsFile)));
    game::applyStoredSoundVolume();
    // Every game scene tries the room server first and plays locally when it does not answer (a
    // seeded game plays locally at once).
    game::OnlineSettings online = game::loadOnlineSettings(game::frontEndSettingsPath());
    // --server, or the settings file's SERVER_ADDRESS, is the operator's choice; without either the
    // player's own (the settings panel) is read at each game.
    if (const auto servers = game::parseServerList(server); !servers.empty()) {
        game::useServers(online, servers);
        online.serverGiven = true;
    }
    game::setConnectSeconds(online.connectSeconds);
    game::setSilentSeatMargin(online.silentSeatMarginSeconds);
    {
        engine::PictureLimits limits = game::profilePictureLimits();
        limits.allowLocalAddresses = online.allowLocalPictureAddresses;
        game::setProfilePictureLimits(limits);
    }
    // A seeded game is the local one (a room's other players cannot be replayed).
    if (!seed) game::setRoomClientFactory(game::tcpRoomClientFactoryWithStoredServer(online));

    fs::path exeDir = executableFolder(argv[0]);
    std::optional<fs::path> folder = chooseAssetFolder(
        assets, {exeDir / ".." / ".." / "assets", exeDir / ".." / "share" / "trickfour" / "assets"});
    engine::resources().setAssetFolder(folder);
    std::error_code ec;
    if (folder && fs::is_regular_file(*folder / "icon.png", ec)) options.icon = *folder / "icon.png";

    engine::World world;
    world.random().seed(matchSeed);  // every draw of the game: the deal, names, bots, the simulated ads
    backends::sdl::SdlOpenError error;
    auto backend = backends::sdl::SdlBackend::open(world, options, error);
    if (!backend) {
        if (error.noDisplay)
            std::cerr << "trickfour: there is no display to open a window on (" << error.message << ").\n"
                      << "  To run it on a virtual X server:  xvfb-run -a trickfour\n"
                      << "  To play without a window:         trickfour-sim\n";
        else
            std::cerr << "trickfour: " << error.message << "\n";
        return 1;
    }

    trickfour::MatchLog::install(world);
    if (fullscreen) engine::prefs().setInt(game::WindowKeys::PREF_KEY_IS_FULLSCREEN, 1);
    game::WindowKeys::install(world);
    if (autoplay) trickfour::AutoSeat::install(world);
    game::installAds(world, game::loadAdsSettings(game::frontEndSettingsPath()));
    game::registerScenes(world.scenes());
    world.scenes().loadSceneNow(scene);
    // Other players' profile pictures come over http or https, on the downloader's own thread: made
    // at the first picture asked for, so a local game never starts libcurl, TLS or that thread.
    engine::setPictureDownloader(std::make_shared<engine::LazyPictureDownloader>(
        [] { return std::make_shared<backends::download::CurlPictureDownloader>(); }));
    const int status = backend->run();
    engine::setPictureDownloader(nullptr);  // stops its transfers and its thread before the world goes
    return status;
}
