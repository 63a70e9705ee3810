// The picture into the window: with a graphics card through a texture that it scales,
// without one straight into the window's own surface, where only the rectangles that
// changed are enlarged and sent to the window system. On a local X server that surface
// is our own, sent through shared memory without waiting for the server's answer.
#include "platform/host/picture_scale.h"
#include "platform/pc/present.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_xshm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;      // none: the window's surface
SDL_Texture* Texture = nullptr;        // the picture, 640 x 480
SDL_Texture* Enlarged = nullptr;       // fill: the picture enlarged by a whole factor
int EnlargedFactor = 0;
ScaleLayout Layout;
bool Fill = false;
bool Fresh = true;                     // the whole window is to be drawn again
bool Dimmed = false;                   // paused: the picture at half its brightness
std::vector<uint32_t> Staging;         // for a surface of another pixel format
PictureUpdate Update;
SDL_Rect PastShown[2];   // surface: the bars' boxes the pointer was drawn into
bool Xshm = false;       // the surface is ours, sent through shared memory
SDL_Surface* Canvas = nullptr;   // that surface, the window's size

// The output pixels picture pixel (x, y) covers, also past the picture's edges, clipped
// to the output (empty where it is outside).
SDL_Rect OutputPixel(int x, int y) {
    auto edge = [](int place, int size, int i, int count) { return place + int(int64_t(i) * size / count); };
    int x0 = std::max(edge(Layout.x, Layout.w, x, PictureWidth), 0);
    int x1 = std::min(edge(Layout.x, Layout.w, x + 1, PictureWidth), Layout.outWidth);
    int y0 = std::max(edge(Layout.y, Layout.h, y, PictureHeight), 0);
    int y1 = std::min(edge(Layout.y, Layout.h, y + 1, PictureHeight), Layout.outHeight);
    return SDL_Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Grow(SDL_Rect& box, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (box.w <= 0 || box.h <= 0) {
        box = r;
        return;
    }
    int x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.w = x1 - box.x;
    box.h = y1 - box.y;
}

// The pointer's part past the picture's right or bottom edge, drawn whole over the bars
// (near the edge of a letterboxed window it would otherwise be cut off). draw gets each
// output rectangle and its colour; box[0] and box[1] get what it covers right of and
// below the picture.
template <class Draw>
void DrawPointerPastEdges(Draw draw, SDL_Rect box[2]) {
    box[0] = box[1] = SDL_Rect{0, 0, 0, 0};
    PointerPixel past[MaxPointerPixels];
    int n = PointerPastEdges(past);
    for (int i = 0; i < n; ++i) {
        SDL_Rect r = OutputPixel(past[i].x, past[i].y);
        if (r.w <= 0 || r.h <= 0) continue;
        draw(r, past[i].rgb);
        Grow(box[past[i].y >= PictureHeight ? 1 : 0], r);
    }
}

// Sizes are in drawable pixels, not window points; with no window the picture's own size stands
// in.
void OutputSize(int& w, int& h) {
    w = PictureWidth;
    h = PictureHeight;
    if (Renderer) SDL_GetRendererOutputSize(Renderer, &w, &h);
    else if (Window) SDL_GetWindowSizeInPixels(Window, &w, &h);
}

// The output's size or the scaling mode changed: a new layout, and everything again.
void FollowOutput(int w, int h) {
    // The layout is kept while the size stays the same. A change of Fill alone leaves the size as
    // it was, so whoever changes it must set Fresh to get past this test.
    if (!Fresh && w == Layout.outWidth && h == Layout.outHeight) return;
    LayoutPicture(Layout, w, h, Fill);
    Fresh = true;
}

bool PresentThroughTexture() {
    int w, h;
    OutputSize(w, h);
    FollowOutput(w, h);
    if (Fresh) PresentShowAll();
    PresentTakeChanges(Update);
    if (Update.count == 0 && !Fresh) return false;
    Fresh = false;
    const uint32_t* picture = PresentPicture();
    for (int i = 0; i < Update.count; ++i) {
        const PictureRect& r = Update.rects[i];
        SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(Texture, &rect, picture + r.y * PictureWidth + r.x,
                          PictureWidth * int(sizeof(uint32_t)));
    }
    SDL_Rect dst{Layout.x, Layout.y, Layout.w, Layout.h};
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    if (Layout.smooth && SDL_RenderTargetSupported(Renderer)) {
        // Sharp first (nearest, by a whole factor), then smooth down to the window's size.
        if (EnlargedFactor != Layout.whole) {
            if (Enlarged) SDL_DestroyTexture(Enlarged);
            Enlarged = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         PictureWidth * Layout.whole, PictureHeight * Layout.whole);
            if (Enlarged) SDL_SetTextureScaleMode(Enlarged, SDL_ScaleModeLinear);
            EnlargedFactor = Enlarged ? Layout.whole : 0;
        }
        if (Enlarged) {
            SDL_SetRenderTarget(Renderer, Enlarged);
            SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
            SDL_SetRenderTarget(Renderer, nullptr);
            SDL_RenderCopy(Renderer, Enlarged, nullptr, &dst);
        }
    } else {
        SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
    }
    SDL_Rect box[2];
    DrawPointerPastEdges(
        [](const SDL_Rect& r, uint32_t rgb) {
            SDL_SetRenderDrawColor(Renderer, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
            SDL_RenderFillRect(Renderer, &r);
        },
        box);
    if (Dimmed) {
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 128);
        SDL_RenderFillRect(Renderer, nullptr);   // the bars are black: only the pointer there dims
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
    }
    SDL_RenderPresent(Renderer);
    return true;
}

bool IsPictureFormat(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
}

// Every pixel of the window's surface at half its brightness (paused: nothing in the
// picture changes meanwhile, so this is done on whole redraws only).
void DimSurface(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            uint8_t* p = row + size_t(x) * f->BytesPerPixel;
            uint32_t v = 0;
            std::memcpy(&v, p, f->BytesPerPixel);
            uint8_t r, g, b;
            SDL_GetRGB(v, f, &r, &g, &b);
            v = SDL_MapRGB(f, uint8_t(r / 2), uint8_t(g / 2), uint8_t(b / 2));
            std::memcpy(p, &v, f->BytesPerPixel);
        }
    }
}

// The surface the picture is drawn into: ours, the window's size, where shared memory
// takes it (else, and from the first time it cannot, SDL's own).
SDL_Surface* WindowSurface() {
    if (!Xshm) return SDL_GetWindowSurface(Window);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(Window, &w, &h);
    if (Canvas && Canvas->w == w && Canvas->h == h) return Canvas;
    if (Canvas) SDL_FreeSurface(Canvas);
    Canvas = SdlXshmFit(w, h) ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888) : nullptr;
    if (Canvas) return Canvas;
    SdlXshmClose();
    Xshm = false;
    Fresh = true;
    return SDL_GetWindowSurface(Window);
}

bool PresentIntoSurface() {
    SDL_Surface* surface = WindowSurface();
    if (!surface) return false;
    FollowOutput(surface->w, surface->h);
    bool fresh = Fresh;
    if (fresh) PresentShowAll();
    PresentTakeChanges(Update);
    if (Update.count == 0 && !fresh) return false;
    Fresh = false;

    bool direct = IsPictureFormat(surface->format);
    if (!direct) Staging.resize(size_t(surface->w) * size_t(surface->h));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (fresh) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    uint32_t* out = direct ? static_cast<uint32_t*>(surface->pixels) : Staging.data();
    int stride = direct ? surface->pitch / 4 : surface->w;
    SDL_Rect rects[MaxPictureRects + 4];
    int n = 0;
    const uint32_t* picture = PresentPicture();
    for (int i = 0; i < Update.count; ++i) {
        PictureRect o = ScaleRect(Layout, picture, Update.rects[i], out, stride);
        if (o.w <= 0 || o.h <= 0) continue;
        if (!direct) {
            auto* target = static_cast<uint8_t*>(surface->pixels) + size_t(o.y) * size_t(surface->pitch) +
                           size_t(o.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(o.w, o.h, SDL_PIXELFORMAT_RGB888, out + size_t(o.y) * size_t(stride) + o.x,
                              stride * 4, surface->format->format, target, surface->pitch);
        }
        rects[n++] = SDL_Rect{o.x, o.y, o.w, o.h};
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The pointer past the picture's edges: where it was, the bars again; then where it is.
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (SDL_Rect& old : PastShown) {
        if (old.w <= 0 || old.h <= 0) continue;
        if (!fresh) SDL_FillRect(surface, &old, black);
        rects[n++] = old;
    }
    SDL_Rect box[2];
    DrawPointerPastEdges(
        [surface](const SDL_Rect& r, uint32_t rgb) {
            SDL_Rect rect = r;
            SDL_FillRect(surface, &rect,
                         SDL_MapRGB(surface->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
        },
        box);
    for (int i = 0; i < 2; ++i) {
        PastShown[i] = box[i];
        if (box[i].w > 0 && box[i].h > 0) rects[n++] = box[i];
    }
    if (Dimmed && fresh) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        DimSurface(surface);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    if (Xshm) {
        SDL_Rect whole{0, 0, surface->w, surface->h};
        SdlXshmSend(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, fresh ? &whole : rects,
                    fresh ? 1 : n);
    } else if (fresh) {
        SDL_UpdateWindowSurface(Window);
    } else if (n > 0) {
        SDL_UpdateWindowSurfaceRects(Window, rects, n);
    }
    return true;
}

} // namespace

bool SdlPresentOpen(SDL_Window* window, SDL_Renderer* renderer) {
    Window = window;
    Renderer = renderer;
    Fresh = true;
    Layout = ScaleLayout{};
    PastShown[0] = PastShown[1] = SDL_Rect{0, 0, 0, 0};
    Fill = SdlSettings().fill;
    if (Renderer) {
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    PictureWidth, PictureHeight);
        if (Texture) SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
        return Texture != nullptr;
    }
    Xshm = SdlXshmOpen(Window);
    return Xshm || SDL_GetWindowSurface(Window) != nullptr;
}

void SdlPresentClose() {
    if (Enlarged) SDL_DestroyTexture(Enlarged);
    if (Texture) SDL_DestroyTexture(Texture);
    Enlarged = Texture = nullptr;
    EnlargedFactor = 0;
    if (Canvas) SDL_FreeSurface(Canvas);
    Canvas = nullptr;
    SdlXshmClose();
    Xshm = false;
    Window = nullptr;
    Renderer = nullptr;
}

bool SdlPresentChanges() {
    if (!Window) return false;
    return Renderer ? PresentThroughTexture() : PresentIntoSurface();
}

void SdlPresentShowAll() { Fresh = true; }

void SdlPresentSetDimmed(bool dimmed) {
    Dimmed = dimmed;
    Fresh = true;
}

void SdlToggleFill() { SdlSetFill(!Fill); }

bool SdlFillMode() { return Fill; }

void SdlSetFill(bool fill) {
    Fill = fill;
    Fresh = true;
    SdlMarkPictureChanged();
}

// A mouse event may come after a resize but before the next present, so the layout is brought up
// to date first. With a window 640 points wide and an output of 1280 pixels, wx 100 becomes pixel
// 200; a window size of 0 leaves the point unscaled.
void SdlWindowToPicture(int wx, int wy, int& x, int& y) {
    int ww = 0, wh = 0, dw, dh;
    SDL_GetWindowSize(Window, &ww, &wh);
    OutputSize(dw, dh);
    FollowOutput(dw, dh);
    // Window points to drawable pixels (they differ on high-density screens).
    int px = ww > 0 ? int(int64_t(wx) * dw / ww) : wx;
    int py = wh > 0 ? int(int64_t(wy) * dh / wh) : wy;
    OutputToPicture(Layout, px, py, x, y);
}
