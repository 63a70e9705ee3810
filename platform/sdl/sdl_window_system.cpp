// What the window system offers the SDL backend: its connection, on which the backend
// sleeps until an event comes, and whether its OpenGL runs on a graphics card, asked
// before any renderer is made, so that an OpenGL emulated on the processor is never
// opened (its threads and memory would stay to the end).
#include "platform/host/compound_text.h"
#include "platform/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>
#include <dirent.h>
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
    bool open = false, vendor = false;
    if (Display* display = XOpenDisplay(nullptr)) {
        int opcode, event, error;
        open = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error);
        vendor = XQueryExtension(display, "NV-GLX", &opcode, &event, &error);
        XCloseDisplay(display);
    }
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

namespace {

// What the window is on X (false elsewhere: another window system, or no window).
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}   // namespace

int SdlConnectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, info) ? ConnectionNumber(info.info.x11.display) : -1;
}

bool SdlConnectionHasQueued(SDL_Window* window) {
    if (!window) return false;
    SDL_SysWMinfo info;
    return !X11Info(window, info) || XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
}

// SDL writes the legacy title in the process's locale (the C locale: Latin-1, so the
// Czech letters come out wrong) and gives up the UTF-8 one where that conversion fails;
// on X both are set here as they should be.
void SdlSetWindowTitle(SDL_Window* window, const char* utf8) {
    SDL_SetWindowTitle(window, utf8);
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return;
    Display* d = info.info.x11.display;
    Window w = info.info.x11.window;
    const std::string text(utf8), legacy = Utf8ToCompoundText(text);
    Atom utf8String = XInternAtom(d, "UTF8_STRING", False), compound = XInternAtom(d, "COMPOUND_TEXT", False);
    auto set = [&](const char* name, Atom type, const std::string& value) {
        XChangeProperty(d, w, XInternAtom(d, name, False), type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value.data()), int(value.size()));
    };
    set("_NET_WM_NAME", utf8String, text);
    set("_NET_WM_ICON_NAME", utf8String, text);
    set("WM_NAME", compound, legacy);
    set("WM_ICON_NAME", compound, legacy);
    XFlush(d);
}

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler PreviousErrorHandler = nullptr;
Window OurWindow = 0;

// The connection to the window system is gone (the window killed from outside, the X
// server ended): the run ends as a close does, with status 0. Xlib ends the process
// after this handler in any case.
int ConnectionLost(Display*) {
    SdlWindowGone();
    return 0;
}

// A request on our window after another program destroyed it: the window is gone.
int RequestFailed(Display* display, XErrorEvent* error) {
    if (OurWindow != 0 && error->resourceid == OurWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        SdlWindowGone();
        return 0;
    }
    return PreviousErrorHandler ? PreviousErrorHandler(display, error) : 0;
}

}   // namespace

void SdlWatchWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return;
    OurWindow = info.info.x11.window;
    XSetIOErrorHandler(ConnectionLost);
    PreviousErrorHandler = XSetErrorHandler(RequestFailed);
}
