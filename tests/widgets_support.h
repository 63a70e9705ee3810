// Helpers for the display and widget tests: a fresh graphics screen on the headless
// backend, painted backgrounds, screen snapshots, sprites worked out pixel by pixel, a
// small in-memory sprite sheet, and input delivered at chosen moments of virtual time.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/mouse.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/observe.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "shell/program.h"

// Graphics mode, black palette, the mouse reset (or absent), no input pending.
inline void StartScreen(bool mouse = true) {
    HeadlessSetTimeHook(nullptr);
    HeadlessSetMousePresent(mouse);
    HeadlessMouseButtons(0);
    HeadlessMouseMove(320, 240);
    while (KeyWaiting()) KeyRead();
    VgaSetMode(0x12);
    InitGraphics();
    InitMouse();
    PointerVisible = false;
    RectSaveStack = {};
}

// A background in which no two neighbouring pixels and no two bytes 8 apart look alike.
inline uint8_t PatternColour(int x, int y) { return uint8_t((7 * x + 3 * y + x / 5 + y / 7) % 16); }

// Sets pixel (x, y), visible or in the hidden rows, straight through the adapter.
inline void SetPixel(int x, int y, uint8_t colour) {
    uint16_t offset = uint16_t(y * 80 + x / 8);
    VgaSetWriteMode(2);
    VgaSetMapMask(0x0F);
    VgaSetBitMask(uint8_t(0x80 >> (x % 8)));
    VgaRead(offset);
    VgaWrite(offset, colour);
}

// Any pixel of display memory, also in the hidden rows.
inline uint8_t PixelAt(int x, int y) {
    uint16_t offset = uint16_t(y * 80 + x / 8);
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        if (VgaPlaneByte(p, offset) & (0x80 >> (x % 8))) colour |= uint8_t(1 << p);
    return colour;
}

inline void PaintRect(int x1, int y1, int x2, int y2, const std::function<uint8_t(int, int)>& colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) SetPixel(x, y, colour(x, y));
}

inline void PaintScreen() { PaintRect(0, 0, 639, 479, PatternColour); }

// The visible screen, 640 x 480 colour indices.
struct Screen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480);
    uint8_t& at(int x, int y) { return pixels[size_t(y) * 640 + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * 640 + size_t(x)]; }
};

// The painted background as it must look.
inline Screen PatternScreen() {
    Screen s;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s.at(x, y) = PatternColour(x, y);
    return s;
}

inline Screen TakeScreen() {
    Screen s;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s.at(x, y) = VgaPixel(x, y);
    return s;
}

// How many pixels differ, and where the first one is (for the failure message).
inline int CountDifferences(const Screen& a, const Screen& b, int* firstX = nullptr, int* firstY = nullptr) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (n++ == 0 && firstX) {
                    *firstX = x;
                    *firstY = y;
                }
            }
    return n;
}

// The screen must equal expected; the failure names what and the first differing pixel.
inline void ExpectScreen(const Screen& expected, const std::string& what) {
    int fx = -1, fy = -1;
    int n = CountDifferences(TakeScreen(), expected, &fx, &fy);
    EXPECT_EQ(n, 0) << what << ": first difference at (" << fx << ", " << fy << ")";
}

// A SpriteImage's pixel: covered by its mask, and its colour bits.
inline bool SpriteMask(const uint8_t* image, int r, int c) {
    return image[3 * r + c / 8] & (0x80 >> (c % 8));
}
inline uint8_t SpriteColour(const uint8_t* image, int r, int c) {
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        if (image[72 + 12 * r + 3 * p + c / 8] & (0x80 >> (c % 8))) colour |= uint8_t(1 << p);
    return colour;
}

// The sprite drawn over a screen picture the way a masked draw must do it.
inline void ExpectSprite(Screen& s, const uint8_t* image, int x, int y) {
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c) {
            uint8_t& px = s.at(x + c, y + r);
            px = uint8_t((SpriteMask(image, r, c) ? 0 : px) | SpriteColour(image, r, c));
        }
}

// Builds a SpriteImage from per-pixel mask and colour.
inline void MakeSprite(uint8_t* image, const std::function<bool(int, int)>& mask,
                       const std::function<uint8_t(int, int)>& colour) {
    std::memset(image, 0, 360);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c) {
            uint8_t bit = uint8_t(0x80 >> (c % 8));
            if (mask(r, c)) image[3 * r + c / 8] |= bit;
            uint8_t col = colour(r, c);
            for (int p = 0; p < 4; ++p)
                if (col & (1 << p)) image[72 + 12 * r + 3 * p + c / 8] |= bit;
        }
}

// A sprite sheet of distinct round figures with holes; a few pixels outside the mask carry
// colour bits, which a masked draw ORs into the background.
class TestSpriteSheet {
public:
    static constexpr int Count = 8;
    TestSpriteSheet() {
        savedChunk_ = LibraryChunk[0];
        savedLength_ = LibraryLength;
        bytes_.assign(6 + 360 * Count, 0);
        uint16_t header[3] = {60, uint16_t(6 * Count), 1};   // 60 x 6n x 1 = 360 n bytes
        std::memcpy(bytes_.data(), header, 6);
        for (int k = 0; k < Count; ++k)
            MakeSprite(bytes_.data() + 6 + 360 * k,
                       [k](int r, int c) {
                           int dr = r - 12, dc = c - 12;
                           return dr * dr + dc * dc <= 130 && (r + 2 * c + k) % 9 != 0;
                       },
                       [k](int r, int c) {
                           int dr = r - 12, dc = c - 12;
                           if (dr * dr + dc * dc > 130) return uint8_t(r == c && k % 2 ? 8 : 0);
                           return uint8_t((3 * k + r / 5 + c / 7) % 15 + 1);
                       });
        LibraryChunk[0] = bytes_.data();
        LibraryLength = uint32_t(bytes_.size());
    }
    ~TestSpriteSheet() {
        LibraryChunk[0] = savedChunk_;
        LibraryLength = savedLength_;
    }
    const uint8_t* Image(int n) const { return bytes_.data() + 6 + 360 * n; }

private:
    std::vector<uint8_t> bytes_;
    uint8_t* savedChunk_;
    uint32_t savedLength_;
};

// Input and checks at chosen moments of virtual time, counted from Install: each event
// runs once, when the program's clock has reached it.
class InputTimeline {
public:
    void At(uint64_t ms, std::function<void()> action) { events_.push_back({ms * 1000, std::move(action), false}); }
    // Called with the elapsed milliseconds whenever the clock moves, for input that depends
    // on what the program has done.
    void Watch(std::function<void(uint64_t ms)> watch) { watch_ = std::move(watch); }
    void Install() {
        start_ = HeadlessNowUs();
        HeadlessSetTimeHook([this](uint64_t now) {
            if (watch_) watch_((now - start_) / 1000);
            uint64_t next = UINT64_MAX;
            for (auto& e : events_) {
                if (e.done) continue;
                if (start_ + e.us <= now) {
                    e.done = true;
                    e.action();
                } else if (start_ + e.us < next) {
                    next = start_ + e.us;
                }
            }
            return next;
        });
    }
    ~InputTimeline() { HeadlessSetTimeHook(nullptr); }
    uint64_t ElapsedMs() const { return (HeadlessNowUs() - start_) / 1000; }

private:
    struct Event {
        uint64_t us;
        std::function<void()> action;
        bool done;
    };
    std::vector<Event> events_;
    std::function<void(uint64_t)> watch_;
    uint64_t start_ = 0;
};

constexpr uint16_t KeyWordEnter = 0x1C0D, KeyWordEscape = 0x011B;
constexpr uint16_t KeyWordLeft = 0x4B00, KeyWordRight = 0x4D00, KeyWordSpace = 0x3920;

// A left click at (x, y): pressed now, released after ms.
inline void ClickAt(InputTimeline& t, uint64_t atMs, int x, int y, uint64_t holdMs = 50) {
    t.At(atMs, [x, y] {
        HeadlessMouseMove(x, y);
        HeadlessMouseButtons(1);
    });
    t.At(atMs + holdMs, [] { HeadlessMouseButtons(0); });
}
