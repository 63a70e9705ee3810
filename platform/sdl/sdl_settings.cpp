// The window's settings file in the SDL backend: read at the start and put in force (the
// scaling mode, full screen, the window's size and place, the volume and mute, pause on
// focus loss, the controller's buttons), written again whenever one of them changes; the
// window's size and place, which change by the pixel while it is dragged, when the game
// ends.
#include "platform/sdl/sdl_host.h"

#include <cstdlib>

namespace {

HostSettings Current;
HostSettings Written;
bool Loaded = false;

}   // namespace

void SdlLoadSettings() {
    Current = ReadHostSettings();
    Written = Current;
    Loaded = true;
    // BLUDISTE_SCALE=fill (or whole) on the command line wins over the file for this run.
    if (const char* mode = std::getenv("BLUDISTE_SCALE")) Current.fill = std::string(mode) == "fill";
    SdlPauseOnFocusLoss(Current.pauseOnFocusLoss);
    SdlAudioSetVolume(Current.volume, Current.mute);
}

HostSettings& SdlSettings() { return Current; }

void SdlSaveSettings() {
    if (!Loaded || Current == Written) return;
    if (WriteHostSettings(Current)) Written = Current;
}

void SdlNoteWindowPlace() {
    SDL_Window* window = SdlWindow();
    if (!window || (SDL_GetWindowFlags(window) &
                    (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    int w, h, x, y;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    if (w < 640 || h < 480) return;
    Current.placeKnown = true;
    Current.width = w;
    Current.height = h;
    Current.x = x;
    Current.y = y;
}
