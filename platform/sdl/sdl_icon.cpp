// The window's icon: the player standing, as tools/make_icon draws it for the desktop.
#include "platform/sdl/sdl_host.h"

#include "window_icon.h"

void SdlSetWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(WindowIconRgba), WindowIconSide, WindowIconSide, 32,
        WindowIconSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
