// The window of the SDL backend: opened with graphics mode, hidden in text mode; the
// 640 x 480 picture scaled by whole factors with black bars; the pointer mapped back.
#include "platform/sdl/sdl_host.h"
#include "platform/observe.h"
#include "platform/internal.h"
#include "platform/host_text.h"
#include "host_texts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
constexpr uint8_t GraphicsMode = 0x12;

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
std::vector<uint32_t> Pixels(size_t(PictureWidth) * PictureHeight);
bool Shown = false;
bool Changed = true;
uint64_t LastPresentUs = 0;
uint16_t Buttons = 0;
int WindowedWidth = 0, WindowedHeight = 0;

// The picture's place in the window's drawable, in drawable pixels.
SDL_Rect PictureRect(int& scale) {
    int w = PictureWidth, h = PictureHeight;
    if (Renderer) SDL_GetRendererOutputSize(Renderer, &w, &h);
    scale = std::max(1, std::min(w / PictureWidth, h / PictureHeight));
    SDL_Rect r{(w - PictureWidth * scale) / 2, (h - PictureHeight * scale) / 2, PictureWidth * scale,
               PictureHeight * scale};
    return r;
}

// Whether the renderer just made draws through an OpenGL that the processor emulates.
bool IsSoftwareOpenGl() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);   // GL_RENDERER
    if (!name) return false;
    std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

void OpenWindow() {
    // The largest whole factor that fits the desktop comfortably, at most 2.
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * PictureWidth + 32 &&
        usable.h >= 2 * PictureHeight + 64)
        factor = 2;
    Window = SDL_CreateWindow("Bludiště", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              PictureWidth * factor, PictureHeight * factor,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!Window) {
        HostCannotStart(FillText(HostNoWindow, {{"error", SDL_GetError()}}));
    }
    SDL_SetWindowMinimumSize(Window, PictureWidth, PictureHeight);
    SdlSetWindowIcon(Window);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
    if (Renderer && IsSoftwareOpenGl()) {
        // OpenGL emulated on the processor (a virtual X server, no graphics card) costs a
        // third of a core at 60 frames a second; plain copies to the window cost a tenth.
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    if (!Renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!Renderer) {
        HostCannotStart(FillText(HostNoWindow, {{"error", SDL_GetError()}}));
    }
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                PictureWidth, PictureHeight);
    SDL_ShowCursor(SDL_DISABLE);     // the emulated pointer is drawn into the picture
    Shown = true;
    Changed = true;
}

} // namespace

void SdlFollowDisplayMode() {
    bool graphics = VgaCurrentMode() == GraphicsMode;
    if (graphics && !Window) OpenWindow();
    else if (graphics && !Shown) {
        SDL_ShowWindow(Window);
        Shown = true;
        Changed = true;
    } else if (!graphics && Window && Shown) {
        SDL_HideWindow(Window);
        Shown = false;
    }
}

bool SdlPresent(bool force) {
    bool dirty = VgaTakeDirty();
    if (dirty) Changed = true;
    if (!Window || !Shown || (!Changed && !force)) return false;
    ComposeFrame(Pixels.data(), true);
    SDL_UpdateTexture(Texture, nullptr, Pixels.data(), PictureWidth * int(sizeof(uint32_t)));
    int scale;
    SDL_Rect dst = PictureRect(scale);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
    SDL_RenderPresent(Renderer);
    Changed = false;
    LastPresentUs = BackendNowUs();
    return true;
}

uint64_t SdlLastPresentUs() { return LastPresentUs; }

bool SdlPictureWaiting() { return Changed && Window && Shown; }

void SdlMarkPictureChanged() { Changed = true; }

void SdlHandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        Changed = true;
        break;
    default:
        break;
    }
}

void SdlHandleMouseEvent(const SDL_Event& e) {
    if (!Window) return;
    int wx = 0, wy = 0;
    if (e.type == SDL_MOUSEMOTION) { wx = e.motion.x; wy = e.motion.y; }
    else { wx = e.button.x; wy = e.button.y; }
    // Window points to drawable pixels (they differ on high-density screens), then into
    // the picture, clamped to its edge.
    int ww, wh, dw = 1, dh = 1;
    SDL_GetWindowSize(Window, &ww, &wh);
    SDL_GetRendererOutputSize(Renderer, &dw, &dh);
    int scale;
    SDL_Rect r = PictureRect(scale);
    int64_t px = ww > 0 ? int64_t(wx) * dw / ww : wx;
    int64_t py = wh > 0 ? int64_t(wy) * dh / wh : wy;
    int x = int(std::clamp<int64_t>((px - r.x) / scale, 0, PictureWidth - 1));
    int y = int(std::clamp<int64_t>((py - r.y) / scale, 0, PictureHeight - 1));
    MouseHostMove(x, y);
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        uint16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                     : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) Buttons |= bit;
        else Buttons &= uint16_t(~bit);
        MouseHostButtons(Buttons);
    }
}

void SdlToggleFullScreen() {
    if (!Window) return;
    bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowSize(Window, &WindowedWidth, &WindowedHeight);
        SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(Window, 0);
        if (WindowedWidth > 0) SDL_SetWindowSize(Window, WindowedWidth, WindowedHeight);
    }
    Changed = true;
}

void SdlCloseWindow() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
    Shown = false;
}
