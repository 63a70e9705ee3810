// The picture for the page's canvas: composed as the user sees it, as RGBA bytes, with the
// rectangle that changed since the canvas was last drawn.
#include "platform/internal.h"
#include "platform/pc/observe.h"
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t FrameWidth = 640, FrameHeight = 480;

// The picture being composed, and the one the canvas shows (it starts black).
std::vector<uint32_t> Frame(size_t(FrameWidth) * FrameHeight);
std::vector<uint32_t> Shown(size_t(FrameWidth) * FrameHeight, 0xFF000000u);

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const Presented* bludiste_web_compose() {
    static Presented picture;
    VgaTakeDirty();            // the next change of the picture is told to the page again
    ComposeFrame(Frame.data(), true);
    for (uint32_t& p : Frame) p = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    int top = -1, bottom = -1, left = int(FrameWidth), right = -1;
    for (uint32_t y = 0; y < FrameHeight; ++y) {
        const uint32_t* a = Frame.data() + y * FrameWidth;
        const uint32_t* b = Shown.data() + y * FrameWidth;
        if (std::memcmp(a, b, FrameWidth * sizeof(uint32_t)) == 0) continue;
        if (top < 0) top = int(y);
        bottom = int(y);
        int l = 0, r = int(FrameWidth) - 1;
        while (a[l] == b[l]) ++l;
        while (a[r] == b[r]) --r;
        if (l < left) left = l;
        if (r > right) right = r;
    }
    Frame.swap(Shown);
    picture = {reinterpret_cast<const uint8_t*>(Shown.data()), left, top, top < 0 ? 0 : right - left + 1,
               top < 0 ? 0 : bottom - top + 1};
    return &picture;
}
