// The picture for the page's canvas: kept up to date from what changed since the last
// frame (only those parts of display memory are converted), as RGBA bytes the canvas
// takes as they stand, with the rectangles that changed.
#include "platform/pc/present.h"
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <vector>

namespace {

// The canvas's bytes: R, G, B, A in memory order (the picture's 0xRRGGBB reversed).
std::vector<uint32_t> Rgba(size_t(PictureWidth) * PictureHeight, 0xFF000000u);
PictureUpdate Update;
Presented Picture;

void ConvertRect(const uint32_t* picture, const PictureRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* from = picture + y * PictureWidth;
        uint32_t* to = Rgba.data() + y * PictureWidth;
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint32_t p = from[x];
            to[x] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
        }
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const Presented* bludiste_web_compose() {
    PresentTakeChanges(Update);
    const uint32_t* picture = PresentPicture();
    for (int i = 0; i < Update.count; ++i) ConvertRect(picture, Update.rects[i]);
    Picture = {reinterpret_cast<const uint8_t*>(Rgba.data()), Update.count,
               reinterpret_cast<const int32_t*>(Update.rects)};
    return &Picture;
}
