// trickfour-web: the card game in a browser page. The page (index.html) loads this program; main()
// brings back the preferences kept in the browser's storage, then the game starts and the
// browser's frame callback runs it.

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "apps/trickfour-web/page_trace.h"
#include "apps/trickfour/match_log.h"
#include "backends/web/web_backend.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "game/ads/ads_settings.h"
#include "game/frontend/settings.h"
#include "game/online/online_settings.h"
#include "game/scenes/ads_setup.h"
#include "game/scenes/register_scenes.h"
#include "net/client/basic_room_client.h"
#include "net/client/web_socket_transport.h"

namespace fs = std::filesystem;

namespace {

// The browser's storage (IndexedDB) is mounted here; the preferences file lives in it.
constexpr const char* STORE = "/store";
const fs::path PREFS_FILE = fs::path(STORE) / "prefs.json";

struct Game {
    engine::World world;
    std::unique_ptr<backends::web::WebBackend> backend;
    fs::file_time_type savedPrefs{};
    int frames = 0;
};
Game* gGame = nullptr;

fs::file_time_type prefsWritten() {
    std::error_code ec;
    auto t = fs::last_write_time(PREFS_FILE, ec);
    return ec ? fs::file_time_type{} : t;
}

// The preferences file is written at once after each change (atomically, in the page's memory);
// twice a second a changed file is copied on to the browser's storage.
void keepPrefs(Game& g) {
    if (++g.frames % 30 != 0) return;
    const auto written = prefsWritten();
    if (written == g.savedPrefs) return;
    g.savedPrefs = written;
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.warn("trickfour: the preferences could not be stored: " + err);
                window.trickfourPrefsStored = (window.trickfourPrefsStored || 0) + 1;
            });
    });
}

void frame() {
    gGame->backend->frame();
    keepPrefs(*gGame);
}

bool pageFlag(const char* name) {
    return EM_ASM_INT({ return new URLSearchParams(location.search).get(UTF8ToString($0)) == "1" ? 1 : 0; },
                      name) != 0;
}

// The page's address may turn the (simulated) ads off: "?ads=off", for demonstrations and tests.
// The settings then come from a file of the page's own, outside the browser's storage.
void applyPageOptions() {
    const bool adsOff =
        EM_ASM_INT({ return new URLSearchParams(location.search).get("ads") == "off" ? 1 : 0; });
    if (!adsOff) return;
    std::error_code ec;
    fs::create_directories("/page", ec);
    if (FILE* f = std::fopen("/page/settings.json", "w")) {
        std::fputs("{\"ads\": {\"useAds\": false}}\n", f);
        std::fclose(f);
        setenv("TRICKFOUR_SETTINGS", "/page/settings.json", 1);
    }
}

// The room server's WebSocket listener: "?server=ws://host:port/" in the page's address, else the
// page's own host at port 7451 (wss:// for a page served over https).
std::string serverUrl() {
    char url[512] = {};
    EM_ASM(
        {
            const given = new URLSearchParams(location.search).get("server");
            const secure = location.protocol == "https:";
            const host = location.hostname || "127.0.0.1";
            const url = given || (secure ? "wss://" : "ws://") +
                                     (host.includes(":") ? "[" + host + "]" : host) + ":7451/";
            stringToUTF8(url, $0, $1);
        },
        url, sizeof url);
    return url;
}

void installRoomClient() {
    const std::string url = serverUrl();
    game::OnlineSettings online;
    game::setConnectSeconds(online.connectSeconds);
    const int connectMs = static_cast<int>(online.connectSeconds * 1000);
    engine::logInfo("Room server: " + url);
    game::setRoomClientFactory([url, connectMs]() -> std::unique_ptr<trickfour::net::RoomClient> {
        return std::make_unique<trickfour::net::WebSocketRoomClient>(url, connectMs);
    });
}

}  // namespace

// Called from the page once the storage has been read (or found unreadable).
extern "C" EMSCRIPTEN_KEEPALIVE void trickfour_start() {
    std::random_device entropy;
    const std::uint64_t seed =
        (static_cast<std::uint64_t>(entropy()) << 32) ^ static_cast<std::uint64_t>(entropy());
    engine::logInfo("Random seed " + std::to_string(seed));
    engine::setPrefs(std::make_unique<engine::FilePrefs>(PREFS_FILE));
    engine::resources().setAssetFolder(fs::path("/assets"));
    applyPageOptions();
    installRoomClient();

    gGame = new Game;  // lives as long as the page
    gGame->world.random().seed(seed);
    gGame->savedPrefs = prefsWritten();
    std::string error;
    gGame->backend = backends::web::WebBackend::open(gGame->world, error);
    if (!gGame->backend) {
        engine::logError("trickfour: " + error);
        EM_ASM({ document.body.dataset.trickfour = "failed"; });
        return;
    }
    trickfour::MatchLog::install(gGame->world);
    // For tests: "?trace=1" keeps the match's course as a simulator device writes it, "?autoplay=1"
    // lets the human seat play itself, "?speed=N" runs the game clock N times as fast as the wall.
    if (pageFlag("trace") || pageFlag("autoplay"))
        trickfour::PageTrace::install(gGame->world, pageFlag("trace"), pageFlag("autoplay"));
    const double speed =
        EM_ASM_DOUBLE({ return Number(new URLSearchParams(location.search).get("speed")) || 1; });
    gGame->backend->setClockSpeed(speed);
    game::installAds(gGame->world, game::loadAdsSettings(game::frontEndSettingsPath()));
    game::registerScenes(gGame->world.scenes());
    gGame->world.scenes().loadSceneNow(game::FIRST_SCENE);
    emscripten_set_main_loop(frame, 0, 0);
}

int main() {
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(
                true, function(err) {
                    // Unreadable storage: the preferences start from their defaults, as a damaged file does.
                    if (err) console.warn("trickfour: the browser's storage could not be read: " + err);
                    Module.ccall("trickfour_start", null, [], []);
                });
        },
        STORE);
    return 0;
}
