// Text drawing on the planar screen: where the glyphs of the two styles land, their
// colours, centring, transparency and the empty cases.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/planar.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"

namespace {

constexpr uint8_t Background = 1;

// A glyph placed on the expected picture: top left pixel, code, colour, rows per glyph row.
struct Placed { int x, y; uint8_t code, colour; int repeat; };

// The screen as drawn, and as it should be: a background of colour 1 with the glyphs
// painted over it in order (later ones win where both have ink).
std::vector<uint8_t> Screen() {
    std::vector<uint8_t> s(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s[y * 640 + x] = VgaPixel(x, y);
    return s;
}

std::vector<uint8_t> Expected(const std::vector<Placed>& glyphs) {
    std::vector<uint8_t> s(640 * 480, Background);
    for (const Placed& g : glyphs)
        for (int r = 0; r < 14 * g.repeat; ++r) {
            uint8_t bits = TextFont[g.code * 14 + r / g.repeat];
            for (int k = 0; k < 8; ++k)
                if (bits & (0x80 >> k)) s[(g.y + r) * 640 + g.x + k] = g.colour;
        }
    return s;
}

void FreshScreen() {
    VgaSetMode(0x12);
    InitGraphics();
    FillRect(0, 0, 639, 479, Background);
}

// The first differing pixel, for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "pixel (" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + ") is " +
                   std::to_string(got[i]) + ", expected " + std::to_string(want[i]);
    return "";
}

std::string Repeat(char c, int n) { return std::string(size_t(n), c); }

// n copies of the full block glyph as plain text whose cells start at x.
std::vector<Placed> Blocks(int x, int y, int n, uint8_t colour, int advance) {
    std::vector<Placed> v;
    for (int i = 0; i < n; ++i) v.push_back({x + advance * i, y, 0xDB, colour, 1});
    return v;
}

} // namespace

TEST(TextDrawing, GlyphPlacementInBothStyles) {
    const std::string block1(1, char(0xDB));
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<Placed> glyphs;
    } cases[] = {
        {"empty string", [] { DrawString(10, 20, "", 0x4E, 0, false); }, {}},
        {"empty string, shadowed and centred", [] { DrawString(10, 20, "", 0x4E, 1, true); }, {}},
        {"message 0", [] { DrawMessage(10, 20, 0, 0x4E, 1, true); }, {}},
        {"plain AB at (10, 20): one row down, 8 pixels a character, shadow nibble unused",
         [] { DrawString(10, 20, "AB", 0x4E, 0, false); },
         {{10, 21, 'A', 14, 1}, {18, 21, 'B', 14, 1}}},
        {"shadowed scale 1: shadow at (x, y), text one pixel right and down, advance 9",
         [] { DrawString(10, 20, "AB", 0x4E, 1, false); },
         {{10, 20, 'A', 4, 1}, {11, 21, 'A', 14, 1}, {19, 20, 'B', 4, 1}, {20, 21, 'B', 14, 1}}},
        {"shadowed scale 2: each glyph row twice, the text copy in rows y+1 to y+28",
         [] { DrawString(100, 200, "g", 0x2F, 2, false); },
         {{100, 200, 'g', 2, 2}, {101, 201, 'g', 15, 2}}},
        {"scale 3 with equal nibbles gives one bold colour",
         [] { DrawString(0, 0, "W", 0x77, 3, false); },
         {{0, 0, 'W', 7, 3}, {1, 1, 'W', 7, 3}}},
        {"one centred character starts at 315", [=] { DrawString(7, 50, block1, 0x0C, 0, true); },
         Blocks(315, 51, 1, 12, 8)},
        {"71 centred characters start at 0, also in the plain style",
         [] { DrawString(300, 50, Repeat(char(0xDB), 71), 0x0C, 0, true); }, Blocks(0, 51, 71, 12, 8)},
        {"a centred text too long for the screen starts at the left edge",
         [] { DrawString(300, 50, Repeat(char(0xDB), 72), 0x0C, 0, true); }, Blocks(0, 51, 72, 12, 8)},
        {"codes below 0x20 are glyphs: the tick",
         [] { DrawString(40, 60, std::string(1, char(GlyphTick)), 0x0A, 0, false); },
         {{40, 61, GlyphTick, 10, 1}}},
        {"DrawGlyph with repeat 0 draws single rows",
         [] {
             SetWriteMode(2);
             DrawGlyph(33, 44, 0x85, 9, 0);
         },
         {{33, 44, 0x85, 9, 1}}},
        {"text selects write mode 2 itself, even after a latch copy left mode 1",
         [] {
             SetWriteMode(1);
             DrawString(24, 30, "Ko", 0x3B, 1, false);
         },
         {{24, 30, 'K', 3, 1}, {25, 31, 'K', 11, 1}, {33, 30, 'o', 3, 1}, {34, 31, 'o', 11, 1}}},
        {"a glyph across a byte boundary at the right end of the screen",
         [] { DrawString(629, 465, "\x8E", 0x05, 0, false); },
         {{629, 466, 0x8E, 5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshScreen();
        c.draw();
        std::vector<uint8_t> got = Screen(), want = Expected(c.glyphs);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
}
