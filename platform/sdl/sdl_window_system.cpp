// What the window system offers the SDL backend: its connection, on which the backend
// sleeps until an event comes, and whether its OpenGL runs on a graphics card, asked
// before any renderer is made, so that an OpenGL emulated on the processor is never
// opened (its threads and memory would stay to the end).
#include "platform/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A render node of a graphics card that this user may open.
bool HasRenderNode() {
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
        int fd = open(("/dev/dri/" + std::string(entry->d_name)).c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// An X server on this machine that renders OpenGL on a card says so by its extensions:
// DRI3 or DRI2 with a render node (the open drivers), NV-GLX (the vendor's). A virtual X
// server has none of them, and a display over the network gets only OpenGL drawn by the
// processor.
bool X11RendersOnACard() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !(name[0] == ':' || std::strncmp(name, "unix:", 5) == 0)) return false;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    auto openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay"));
    auto query = reinterpret_cast<decltype(&XQueryExtension)>(dlsym(lib, "XQueryExtension"));
    auto closeDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(lib, "XCloseDisplay"));
    bool open = false, vendor = false;
    if (openDisplay && query && closeDisplay) {
        if (Display* display = openDisplay(nullptr)) {
            int opcode, event, error;
            open = query(display, "DRI3", &opcode, &event, &error) ||
                   query(display, "DRI2", &opcode, &event, &error);
            vendor = query(display, "NV-GLX", &opcode, &event, &error);
            closeDisplay(display);
        }
    }
    dlclose(lib);
    return vendor || (open && HasRenderNode());
}

} // namespace

bool SdlOpenGlOnACard() {
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) return X11RendersOnACard();
    return HasRenderNode();
}

int SdlConnectionFd(SDL_Window* window) {
    if (!window) return -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

bool SdlConnectionHasQueued(SDL_Window* window) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    return XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
}
