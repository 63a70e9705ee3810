// The picture laid out and enlarged for a window: whole factors with black bars, or
// filling it sharply; a changed rectangle scaled alone gives what scaling everything
// would; window points map back to the picture pixel under them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/host/picture_scale.h"

namespace {

// The fixed seed gives the same noise on each run, so a failure repeats. With random neighbours, a
// pixel taken from the wrong place almost surely shows. The mask leaves the top byte zero.
std::vector<uint32_t> RandomPicture(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> p(PictureWidth * PictureHeight);
    for (uint32_t& v : p) v = random() & 0xFFFFFF;
    return p;
}

// Scales the whole picture into a fresh output whose every pixel starts as 0xABCDEF. What still
// holds that value afterwards was not written, which is how the bars are checked. The last
// argument of the scaling call is the distance between output rows in pixels, here the full output
// width.
std::vector<uint32_t> ScaleAll(const ScaleLayout& l, const std::vector<uint32_t>& picture) {
    std::vector<uint32_t> out(size_t(l.outWidth) * size_t(l.outHeight), 0xABCDEF);
    ScaleRect(l, picture.data(), PictureRect{0, 0, PictureWidth, PictureHeight}, out.data(), l.outWidth);
    return out;
}

// The shift brings byte c, counted from the lowest, to the bottom and the cast drops the rest:
// byte 1 of 0x123456 is 0x34.
uint8_t Channel(uint32_t v, int c) { return uint8_t(v >> (8 * c)); }

} // namespace

// The picture is centred with halves rounded down: 500 wide gives 375 high, and (400 - 375) / 2
// becomes 12. When filling, the tighter side decides: 768 rows give 768 * 640 / 480 = 1024
// columns, a scale of 1.6, and whole is that scale rounded up, 2. A fill that lands on an exact
// factor, as in 1280x960, is not smooth.
TEST(PictureScale, LayoutsForWholeFactorsAndFill) {
    struct Case {
        int outW, outH;
        bool fill;
        int x, y, w, h, whole;
        bool smooth;
    } cases[] = {
        {640, 480, false, 0, 0, 640, 480, 1, false},
        {1280, 1024, false, 0, 32, 1280, 960, 2, false},
        {1366, 768, false, 363, 144, 640, 480, 1, false},
        {1920, 1080, false, 320, 60, 1280, 960, 2, false},
        {2560, 1440, false, 320, 0, 1920, 1440, 3, false},
        {1366, 768, true, 171, 0, 1024, 768, 2, true},
        {1600, 900, true, 200, 0, 1200, 900, 2, true},
        {1920, 1080, true, 240, 0, 1440, 1080, 3, true},
        {1280, 960, true, 0, 0, 1280, 960, 2, false},
        {2000, 960, true, 360, 0, 1280, 960, 2, false},
        {500, 400, false, 0, 12, 500, 375, 1, true},       // too small for any whole factor
    };
    for (const Case& c : cases) {
        ScaleLayout l;
        LayoutPicture(l, c.outW, c.outH, c.fill);
        EXPECT_EQ(l.x, c.x) << c.outW << "x" << c.outH << " fill " << c.fill;
        EXPECT_EQ(l.y, c.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(l.w, c.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(l.h, c.h) << c.outW << "x" << c.outH;
        EXPECT_EQ(l.whole, c.whole) << c.outW << "x" << c.outH;
        EXPECT_EQ(l.smooth, c.smooth) << c.outW << "x" << c.outH;
    }
}

TEST(PictureScale, WholeFactorsRepeatEveryPixelAndLeaveTheBarsAlone) {
    std::vector<uint32_t> picture = RandomPicture(1);
    ScaleLayout l;
    // Factor 3 gives 1920x1440 here, so there are bars of 320 columns left and right and none
    // above or below.
    LayoutPicture(l, 2560, 1440, false);
    std::vector<uint32_t> out = ScaleAll(l, picture);
    for (int y = 0; y < l.outHeight; ++y)
        for (int x = 0; x < l.outWidth; ++x) {
            uint32_t v = out[size_t(y) * size_t(l.outWidth) + size_t(x)];
            bool inside = x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h;
            // Integer division gives three output pixels to each picture pixel: columns 320 to 322
            // show column 0, and 323 starts column 1. The inside test comes first because a bar
            // position would index outside the picture.
            uint32_t want = inside ? picture[size_t((y - l.y) / 3) * PictureWidth + size_t((x - l.x) / 3)] : 0xABCDEF;
            ASSERT_EQ(v, want) << x << "," << y;
        }
}

TEST(PictureScale, FillStaysSharpAndOnlyBlendsAtPixelEdges) {
    // One light column and one light row on black: across the output each shows as its
    // enlarged width of full light pixels with at most one blended pixel at either side.
    std::vector<uint32_t> picture(PictureWidth * PictureHeight, 0);
    for (int y = 0; y < PictureHeight; ++y) picture[size_t(y) * PictureWidth + 300] = 0xFFFFFF;
    for (int x = 0; x < PictureWidth; ++x) picture[size_t(200) * PictureWidth + x] = 0xFFFFFF;
    for (auto size : {std::pair{1366, 768}, std::pair{1600, 900}, std::pair{1920, 1080}}) {
        ScaleLayout l;
        LayoutPicture(l, size.first, size.second, true);
        ASSERT_TRUE(l.smooth);
        std::vector<uint32_t> out = ScaleAll(l, picture);
        // The three sizes give scales of 1.6, 1.875 and 2.25, none of them whole, so light pixels
        // must meet black ones inside an output pixel.
        double s = double(l.w) / PictureWidth;
        int y = l.y + int(100 * s);                         // a row away from the light row
        int full = 0, blended = 0, first = -1, last = -1;
        for (int x = l.x; x < l.x + l.w; ++x) {
            uint32_t v = out[size_t(y) * size_t(l.outWidth) + size_t(x)];
            // Black and white mixed with one weight give three equal channels; a carry from one
            // channel into the next would break this.
            ASSERT_TRUE(Channel(v, 0) == Channel(v, 1) && Channel(v, 1) == Channel(v, 2)) << "grey stays grey";
            if (v == 0) continue;
            if (first < 0) first = x;
            last = x;
            if (v == 0xFFFFFF) ++full; else ++blended;
        }
        // A black gap inside the run makes the span longer than the count. A column that vanished
        // fails as well: first and last stay -1, giving 1 against 0.
        EXPECT_EQ(last - first + 1, full + blended) << "one run of light";
        EXPECT_GE(full, int(s) - 1) << size.first;
        EXPECT_LE(blended, 2) << size.first;
        // Picture column 300 covers 300 to 301, so its middle is 300.5, which at 1.6 lies 480.8
        // pixels from the picture's left edge.
        EXPECT_NEAR((first + last) / 2.0 - l.x, 300.5 * s, 1.0) << "in its place";
    }
}

TEST(PictureScale, AChangedRectangleScaledAloneGivesTheWholeScaling) {
    // At this size the first pass uses factor 1 and the second the blended scale of 1.6.
    for (bool fill : {false, true}) {
        ScaleLayout l;
        LayoutPicture(l, 1366, 768, fill);
        std::vector<uint32_t> picture = RandomPicture(2);
        std::vector<uint32_t> out = ScaleAll(l, picture);
        std::mt19937 random(3);
        for (int n = 0; n < 40; ++n) {
            // The largest start plus the largest size is 599 + 40 = 639 across and 439 + 40 = 479
            // down, so the rectangle stays within the picture and is never empty.
            PictureRect r{int(random() % 600), int(random() % 440), 1 + int(random() % 40), 1 + int(random() % 40)};
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) picture[size_t(y) * PictureWidth + size_t(x)] = random() & 0xFFFFFF;
            // The output is carried through all 40 changes. Output pixels that blend across the
            // rectangle's border must be redrawn too, or they would keep the old colour until the
            // final comparison.
            PictureRect o = ScaleRect(l, picture.data(), r, out.data(), l.outWidth);
            EXPECT_TRUE(o.x >= 0 && o.y >= 0 && o.x + o.w <= l.outWidth && o.y + o.h <= l.outHeight);
        }
        EXPECT_EQ(out, ScaleAll(l, picture)) << "fill " << fill;
    }
}

TEST(PictureScale, WindowPointsMapToThePixelUnderThem) {
    struct Case {
        int outW, outH;
        bool fill;
        int px, py, x, y;
    } cases[] = {
        {640, 480, false, 10, 20, 10, 20},
        {1920, 1080, false, 320, 60, 0, 0},
        {1920, 1080, false, 321, 61, 0, 0},
        {1920, 1080, false, 322, 62, 1, 1},
        {1920, 1080, false, 5, 5, 0, 0},                   // on the bar: the edge
        {1920, 1080, false, 1915, 1075, 639, 479},
        {1366, 768, true, 171, 0, 0, 0},
        {1366, 768, true, 171 + 1023, 767, 639, 479},
        {1366, 768, true, 171 + 512, 384, 320, 240},
    };
    for (const Case& c : cases) {
        ScaleLayout l;
        LayoutPicture(l, c.outW, c.outH, c.fill);
        int x, y;
        OutputToPicture(l, c.px, c.py, x, y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
}

// The share is taken of the height: 1280x800 uses 480 of 800 rows and fills, while 1920x1200 uses
// 960 and leaves exactly 240, which is not more than a fifth. Bars at the sides don't count, since
// 2560x1440 leaves 640 columns unused and still keeps its whole factor.
TEST(PictureScale, FullScreenFillsWhereWholeFactorsLeaveMoreThanAFifth) {
    struct Case {
        int w, h;
        bool fills;
    } cases[] = {
        {1366, 768, true},   // 480 of 768: 38 % unused
        {1280, 800, true},   {1600, 900, true},   {1024, 768, true},
        {1920, 1200, false},   // exactly a fifth
        {1920, 1080, false},   // 960 of 1080: a ninth
        {1280, 1024, false}, {2560, 1440, false}, {3840, 2160, false},
        {640, 480, false},   {600, 400, true},   // not even factor 1
    };
    for (const Case& c : cases) EXPECT_EQ(FullScreenFills(c.w, c.h), c.fills) << c.w << " x " << c.h;
}
