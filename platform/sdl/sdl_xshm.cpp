// The picture's changed rectangles into the window through MIT-SHM: each put reads from
// a ring of shared memory, twice the window's size, where every rectangle gets a place
// of its own, and nothing waits for the server. A place is written again only once the
// server has said (by the sequence number of anything it sent since: an event, a reply)
// that it took the put that read it; only when the ring is full of puts it has not
// confirmed yet is it asked, one round trip for everything before.
#include "platform/sdl/sdl_xshm.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

Display* XDisplay = nullptr;
Window XWindow = 0;
Visual* XVisual = nullptr;
int XDepth = 0;
GC XGc = nullptr;
int ShmOpcode = 0;

XShmSegmentInfo Segment{};
XImage* Image = nullptr;   // its fields are set for each put
size_t RingBytes = 0;
uint64_t RingHead = 0;   // bytes handed out so far; a place is RingHead % RingBytes

struct Put {
    uint64_t end;           // RingHead after it
    unsigned long serial;   // its request's sequence number
};
std::deque<Put> Pending;     // oldest first
uint64_t PendingStart = 0;   // where the oldest pending put's bytes begin

bool Refused = false;
XErrorHandler OuterHandler = nullptr;

// An error for the attach (refused: the segment is not the server's to reach); any other
// goes on to the handler that was there.
int CatchAttachError(Display* display, XErrorEvent* error) {
    if (error->request_code == ShmOpcode) {
        Refused = true;
        return 0;
    }
    return OuterHandler ? OuterHandler(display, error) : 0;
}

bool LocalDisplay(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The server's pixels must be ours as they lie in memory: 32 bits, 0xRRGGBB, this
// machine's byte order. A virtual X server's 24-bit visual is DirectColor, whose colour
// maps start out as TrueColor's identity (and SDL's own surface takes it as it is).
bool PictureVisual(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || !a.visual) return false;
    const Visual* v = a.visual;
    if ((v->c_class != TrueColor && v->c_class != DirectColor) || (a.depth != 24 && a.depth != 32))
        return false;
    if (v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 || v->blue_mask != 0x0000FF) return false;
    const uint16_t one = 1;
    const int native = *reinterpret_cast<const uint8_t*>(&one) == 1 ? LSBFirst : MSBFirst;
    if (ImageByteOrder(display) != native) return false;
    XVisual = a.visual;
    XDepth = a.depth;
    return true;
}

bool TestRefusal() {
    const char* refuse = std::getenv("BLUDISTE_TEST_XSHM_REFUSED");
    return refuse && *refuse && std::strcmp(refuse, "0") != 0;
}

void DropRing() {
    if (Image) {
        Image->data = nullptr;
        XDestroyImage(Image);
        Image = nullptr;
    }
    if (Segment.shmaddr) {
        XShmDetach(XDisplay, &Segment);
        XFlush(XDisplay);
        // The server keeps its own mapping until it has detached; ours can go now.
        shmdt(Segment.shmaddr);
    }
    Segment = XShmSegmentInfo{};
    RingBytes = 0;
    RingHead = PendingStart = 0;
    Pending.clear();
}

// A new ring of bytes; attached by the server and marked for removal at once, so that
// the segment goes with the last of us to detach, however the run ends.
bool MakeRing(size_t bytes) {
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    // For the tests of the way back to the window's surface: the server is given a
    // segment that is gone.
    if (TestRefusal()) {
        shmctl(id, IPC_RMID, nullptr);
        shmdt(at);
        at = nullptr;
    }
    Segment.shmid = id;
    Segment.shmaddr = static_cast<char*>(at);
    Segment.readOnly = True;
    XSync(XDisplay, False);   // errors of earlier requests to their own handler
    Refused = false;
    OuterHandler = XSetErrorHandler(CatchAttachError);
    XShmAttach(XDisplay, &Segment);
    XSync(XDisplay, False);
    XSetErrorHandler(OuterHandler);
    if (at) shmctl(id, IPC_RMID, nullptr);
    if (Refused || !at) {
        if (at) shmdt(at);
        Segment = XShmSegmentInfo{};
        return false;
    }
    Image = XShmCreateImage(XDisplay, XVisual, unsigned(XDepth), ZPixmap, Segment.shmaddr, &Segment, 1, 1);
    if (!Image || Image->bits_per_pixel != 32) {
        DropRing();
        return false;
    }
    RingBytes = bytes;
    return true;
}

bool Confirmed(unsigned long serial) { return long(LastKnownRequestProcessed(XDisplay) - serial) >= 0; }

// A place for bytes (at most RingBytes) that no unconfirmed put reads.
uint64_t Place(size_t bytes) {
    for (int attempt = 0;; ++attempt) {
        while (!Pending.empty() && Confirmed(Pending.front().serial)) {
            PendingStart = Pending.front().end;
            Pending.pop_front();
        }
        if (Pending.empty()) PendingStart = RingHead;
        uint64_t at = RingHead;
        if (at % RingBytes + bytes > RingBytes) at += RingBytes - at % RingBytes;   // not across the end
        if (at + bytes - PendingStart <= RingBytes || attempt > 0) {
            RingHead = at + bytes;
            return at;
        }
        // Full of puts the server has not confirmed: one round trip confirms them all.
        XSync(XDisplay, False);
    }
}

}   // namespace

bool SdlXshmOpen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    int event, error;
    if (!LocalDisplay(display) || !XQueryExtension(display, "MIT-SHM", &ShmOpcode, &event, &error) ||
        !XShmQueryExtension(display) || !PictureVisual(display, info.info.x11.window))
        return false;
    XDisplay = display;
    XWindow = info.info.x11.window;
    XGCValues values;
    values.graphics_exposures = False;
    XGc = XCreateGC(XDisplay, XWindow, GCGraphicsExposures, &values);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (!XGc || !SdlXshmFit(w, h)) {
        SdlXshmClose();
        return false;
    }
    return true;
}

void SdlXshmClose() {
    if (!XDisplay) return;
    DropRing();
    if (XGc) XFreeGC(XDisplay, XGc);
    XFlush(XDisplay);
    XGc = nullptr;
    XDisplay = nullptr;
    XWindow = 0;
}

bool SdlXshmFit(int width, int height) {
    if (!XDisplay) return false;
    size_t whole = size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 4;
    if (2 * whole <= RingBytes) return true;
    // A larger window: the old ring goes once the server has done with it.
    if (Segment.shmaddr) XSync(XDisplay, False);
    DropRing();
    if (MakeRing(2 * whole)) return true;
    SdlXshmClose();
    return false;
}

void SdlXshmSend(const uint32_t* pixels, int stride, const SDL_Rect* rects, int count) {
    if (!XDisplay || !Image) return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        size_t bytes = size_t(r.w) * size_t(r.h) * 4;
        if (bytes > RingBytes) continue;   // never: the ring holds two whole windows
        uint64_t at = Place(bytes);
        auto* place = reinterpret_cast<uint32_t*>(Segment.shmaddr + at % RingBytes);
        for (int y = 0; y < r.h; ++y)
            std::memcpy(place + size_t(y) * size_t(r.w), pixels + size_t(r.y + y) * size_t(stride) + r.x,
                        size_t(r.w) * 4);
        Image->width = r.w;
        Image->height = r.h;
        Image->bytes_per_line = r.w * 4;
        Image->data = reinterpret_cast<char*>(place);
        unsigned long serial = NextRequest(XDisplay);
        XShmPutImage(XDisplay, XWindow, XGc, Image, 0, 0, r.x, r.y, unsigned(r.w), unsigned(r.h), False);
        Pending.push_back(Put{at + bytes, serial});
    }
    XFlush(XDisplay);
}
