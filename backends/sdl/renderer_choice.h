#pragma once
// Which SDL renderer to draw with. A GPU-backed renderer where the display offers hardware rendering;
// SDL's software renderer where it does not (a virtual X server, no GPU driver): there OpenGL would
// run on a software rasteriser that costs tens of megabytes and dozens of threads for nothing.
//
// How hardware rendering is recognised without creating a GL context (which would load the driver):
//   - TRICKFOUR_RENDERER=software|hardware forces the choice;
//   - on X11: the server offers direct rendering to clients (the DRI3 or DRI2 extension, or NV-GLX of
//     the proprietary NVIDIA driver). A virtual framebuffer server has none of them;
//   - elsewhere (Wayland, KMS): a GPU device node exists (/dev/dri/renderD*, /dev/nvidia0).
// When the hardware renderer cannot be created after all, the backend falls back to software.

#include <string>
#include <vector>

namespace backends::sdl {

enum class RendererKind { Hardware, Software };

// What the choice is made from; probeRenderer() fills it from the running system.
struct RendererProbe {
    std::string forced;       // TRICKFOUR_RENDERER, empty when unset
    std::string videoDriver;  // SDL's current video driver ("x11", "wayland", ...)
    bool xServerQueried = false;
    std::vector<std::string> xExtensions;  // the X server's extensions, when queried
    bool gpuDeviceNode = false;
};

struct RendererDecision {
    RendererKind kind = RendererKind::Software;
    std::string reason;  // for the log
};

RendererDecision chooseRenderer(const RendererProbe& probe);

// Reads the environment, asks the X server (its own short connection) and looks for GPU device
// nodes. Call after SDL's video subsystem is up.
RendererProbe probeRenderer();

// Sets the SDL hints for the kind; must run before the renderer is created. For software both the
// render driver and the window framebuffer stay off the GPU, else SDL opens a hidden OpenGL window to
// back the framebuffer.
void applyRendererHints(RendererKind kind);

}  // namespace backends::sdl
