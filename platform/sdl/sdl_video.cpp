// The window of the SDL backend: opened with graphics mode, hidden in text mode; the
// 640 x 480 picture scaled by whole factors with black bars, or filling it; the pointer
// mapped back.
#include "host_texts.h"
#include "platform/host/host_text.h"
#include "platform/host/picture_scale.h"
#include "platform/internal.h"
#include "platform/pc/observe.h"
#include "platform/pc/present.h"
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t GraphicsMode = 0x12;

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
bool Shown = false;
bool Changed = true;
uint64_t LastPresentUs = 0;
uint16_t Buttons = 0;
int WindowedWidth = 0, WindowedHeight = 0;
bool WindowedFill = false;   // the window's scaling mode, back when full screen ends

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

// The window's size and place from the settings file, where it lies well on a screen
// of this desktop (at least 64 x 64 pixels of it; screens change).
void PlaceAsLastTime(int& x, int& y, int& w, int& h) {
    const HostSettings& s = SdlSettings();
    if (!s.placeKnown) return;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, window{s.x, s.y, s.width, s.height}, common;
        if (SDL_GetDisplayBounds(d, &bounds) != 0 || !SDL_IntersectRect(&bounds, &window, &common)) continue;
        if (common.w < 64 || common.h < 64) continue;
        x = s.x;
        y = s.y;
        w = std::min(s.width, bounds.w);
        h = std::min(s.height, bounds.h);
        return;
    }
}

void OpenWindow() {
    // The largest whole factor that fits the desktop comfortably, at most 2.
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * PictureWidth + 32 &&
        usable.h >= 2 * PictureHeight + 64)
        factor = 2;
    // OpenGL emulated on the processor (a virtual X server, no graphics card) costs a third
    // of a core at 60 frames a second, and its threads and memory stay once it is opened;
    // plain copies to the window cost a tenth. So OpenGL is used only on a card.
    bool card = SdlOpenGlOnACard();
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = PictureWidth * factor,
        h = PictureHeight * factor;
    PlaceAsLastTime(x, y, w, h);
    Window =
        SDL_CreateWindow(HostWindowTitle, x, y, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (card ? SDL_WINDOW_OPENGL : 0));
    if (!Window) {
        HostCannotStart(FillText(HostNoWindow, {{"error", SDL_GetError()}}));
    }
    SdlSetWindowTitle(Window, HostWindowTitle);
    SdlWatchWindowSystem(Window);
    SdlSetWindowIcon(Window);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (card) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
    if (Renderer && IsSoftwareOpenGl()) {
        // The card's driver fell back to the processor after all.
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    // Without a graphics card the picture goes into the window's own surface, where only
    // what changed is enlarged and sent.
    if (!Renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SdlPresentOpen(Window, Renderer)) {
        HostCannotStart(FillText(HostNoWindow, {{"error", SDL_GetError()}}));
    }
    // A renderer or the window's surface may make the window anew, which forgets its
    // minimum size.
    SDL_SetWindowMinimumSize(Window, PictureWidth, PictureHeight);
    SDL_ShowCursor(SDL_DISABLE);     // the emulated pointer is drawn into the picture
    MouseHostInside(false);          // until the host pointer enters the window
    Shown = true;
    Changed = true;
    if (SdlSettings().fullScreen) SdlToggleFullScreen();
}

} // namespace

void SdlFollowDisplayMode() {
    // A window being closed is left alone: the host disposes of it when the program ends.
    if (PlatformCloseInProgress()) return;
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
    if (!Window || !Shown || (!Changed && !force) || PlatformCloseInProgress()) return false;
    if (force) SdlPresentShowAll();
    SdlPresentChanges();
    Changed = false;
    LastPresentUs = BackendNowUs();
    return true;
}

uint64_t SdlLastPresentUs() { return LastPresentUs; }

bool SdlPictureWaiting() { return Changed && Window && Shown; }

void SdlMarkPictureChanged() { Changed = true; }

SDL_Window* SdlWindow() { return Window; }

void SdlWindowGone() {
    // Nothing of the window system may be touched again (the close's end leaves it alone),
    // and the run ends now, even while a game is recorded: no later moment will come.
    PlatformWindowClosed(0);
}

bool SdlWindowShown() { return Shown; }

bool SdlWindowAsleep() {
    return Window && Shown && (SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

bool SdlWindowUnfocused() {
    return Window && Shown && !(SDL_GetWindowFlags(Window) & SDL_WINDOW_INPUT_FOCUS);
}

void SdlHandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: SdlPauseFocusChanged(true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SdlPauseFocusChanged(false); break;
    case SDL_WINDOWEVENT_MOVED: SdlNoteWindowPlace(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SdlNoteWindowPlace();
        SdlPresentShowAll();
        Changed = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        SdlPresentShowAll();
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
    int x, y;
    SdlWindowToPicture(wx, wy, x, y);
    MouseHostMove(x, y);
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        uint16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                     : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) Buttons |= bit;
        else Buttons &= uint16_t(~bit);
        MouseHostButtons(Buttons);
    }
}

bool SdlFullScreen() { return Window && (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP); }

void SdlToggleFullScreen() {
    if (!Window || PlatformCloseInProgress()) return;
    bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowSize(Window, &WindowedWidth, &WindowedHeight);
        WindowedFill = SdlFillMode();
        // A screen that whole factors would leave largely empty is filled (Alt+F goes back).
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(Window);
        if (!WindowedFill && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
            FullScreenFills(mode.w, mode.h))
            SdlSetFill(true);
        SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(Window, 0);
        SdlSetFill(WindowedFill);
        if (WindowedWidth > 0) SDL_SetWindowSize(Window, WindowedWidth, WindowedHeight);
    }
    SdlSettings().fullScreen = !full;
    SdlSaveSettings();
    Changed = true;
}

void SdlCloseWindow() {
    SdlPresentClose();
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Renderer = nullptr;
    Window = nullptr;
    Shown = false;
}
