/*
 * Collects facts about the system in probeRenderer(), turns them into a decision in
 * chooseRenderer() and passes it to SDL through hints. chooseRenderer() reads nothing but its
 * argument, so equal probes give equal decisions.
 */
#include "backends/sdl/renderer_choice.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace backends::sdl {

namespace {

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A false `queried` means the server could not be reached, which differs from a server that lists
// no extensions: the first leaves the choice to the device nodes, the second means software.
std::vector<std::string> queryXExtensions(bool& queried) {
    std::vector<std::string> out;
    queried = false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    int n = 0;
    char** names = XListExtensions(display, &n);
    for (int i = 0; names && i < n; ++i) out.emplace_back(names[i]);
    if (names) XFreeExtensionList(names);
    XCloseDisplay(display);
    queried = true;
    return out;
}

// The error-code overloads turn a missing or unreadable directory into plain absence.
bool anyGpuDeviceNode() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

RendererDecision chooseRenderer(const RendererProbe& probe) {
    // A forced value wins over everything found; any other text in it is ignored.
    if (probe.forced == "software") return {RendererKind::Software, "TRICKFOUR_RENDERER=software"};
    if (probe.forced == "hardware") return {RendererKind::Hardware, "TRICKFOUR_RENDERER=hardware"};
    // Once the X server has answered, its answer is final: a GPU node on the machine does not help
    // if the server offers clients no direct rendering.
    if (probe.videoDriver == "x11" && probe.xServerQueried) {
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
            if (has(probe.xExtensions, ext))
                return {RendererKind::Hardware, std::string("the X server offers ") + ext};
        return {RendererKind::Software, "the X server offers no direct rendering (no DRI3, DRI2 or NV-GLX)"};
    }
    if (probe.gpuDeviceNode) return {RendererKind::Hardware, "a GPU device node exists"};
    return {RendererKind::Software, "no GPU device node"};
}

RendererProbe probeRenderer() {
    RendererProbe p;
    if (const char* f = std::getenv("TRICKFOUR_RENDERER")) p.forced = f;
    if (const char* d = SDL_GetCurrentVideoDriver()) p.videoDriver = d;
    // The extra X connection is opened only when SDL itself runs on X11.
    if (p.videoDriver == "x11") p.xExtensions = queryXExtensions(p.xServerQueried);
    p.gpuDeviceNode = anyGpuDeviceNode();
    return p;
}

void applyRendererHints(RendererKind kind) {
    if (kind == RendererKind::Software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    }
    // Cards are drawn scaled and turned: smooth sampling keeps their edges and pips clean.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

}  // namespace backends::sdl
