// The exit screen's walking figure, followed pass by pass: where it turns, which way it
// faces, how its two steps alternate and which set of frames it walks in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/keyboard.h"
#include "tests/widgets_support.h"

namespace {

constexpr int WalkRow = 392 + 12;   // a row through the middle of the figure

// The colour each frame of the walk is drawn in; any other frame is white.
uint8_t FrameColour(int frame) {
    switch (frame) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 32: return 9;
    case 33: return 10;
    case 34: return 11;
    case 35: return 12;
    default: return 15;
    }
}

int FrameOfColour(uint8_t colour) {
    for (int frame : {0, 1, 2, 3, 32, 33, 34, 35})
        if (FrameColour(frame) == colour) return frame;
    return -1;
}

// A sheet of 36 opaque squares, one colour a frame, so that a row of the screen tells
// where the figure stands and which frame it shows.
class SquareSheet {
public:
    SquareSheet() {
        savedChunk_ = LibraryChunk[0];
        savedLength_ = LibraryLength;
        bytes_.assign(6 + 360 * 36, 0);
        uint16_t header[3] = {60, 6 * 36, 1};
        std::memcpy(bytes_.data(), header, 6);
        for (int k = 0; k < 36; ++k)
            MakeSprite(bytes_.data() + 6 + 360 * k, [](int, int) { return true; },
                       [k](int, int) { return FrameColour(k); });
        LibraryChunk[0] = bytes_.data();
        LibraryLength = uint32_t(bytes_.size());
    }
    ~SquareSheet() {
        LibraryChunk[0] = savedChunk_;
        LibraryLength = savedLength_;
    }

private:
    std::vector<uint8_t> bytes_;
    uint8_t* savedChunk_;
    uint32_t savedLength_;
};

struct Seen { int x, frame; };

} // namespace

TEST(ExitWalk, TurnsAt616AndAt0FacingTheWayItWalks) {
    SquareSheet sheet;
    StartScreen(false);
    MousePresent = false;

    // Every moment virtual time moves, the figure's place and frame; a key once it has
    // walked right, back left and a little way right again.
    std::vector<Seen> seen;
    int turns = 0;
    bool keyGiven = false;
    HeadlessSetTimeHook([&](uint64_t) -> uint64_t {
        int x = -1;
        for (int i = 0; i < 640 && x < 0; ++i)
            if (PixelAt(i, WalkRow) != 0) x = i;
        if (x < 0) return UINT64_MAX;   // between putting the background back and drawing
        if (seen.empty() || seen.back().x != x) {
            if (seen.size() >= 2 && (x - seen.back().x) != (seen.back().x - seen[seen.size() - 2].x)) ++turns;
            seen.push_back({x, FrameOfColour(PixelAt(x, WalkRow))});
        }
        if (!keyGiven && (turns == 2 && seen.back().x >= 40)) {
            HeadlessPushKey(0x3920);
            keyGiven = true;
        }
        if (!keyGiven && seen.size() > 2000) {   // never turned: stop it all the same
            HeadlessPushKey(0x3920);
            keyGiven = true;
        }
        return UINT64_MAX;
    });
    ExitAnimation();
    HeadlessSetTimeHook(nullptr);
    FlushKeyboard();

    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(turns, 2);
    EXPECT_EQ(seen.front().x, 0);
    int highest = 0, lowestAfter = 640;
    bool right = true;   // the way the current leg walks
    int look = 0;        // 0 or 32 for the whole leg; the first leg is the player's
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        if (i > 0) {
            int step = s.x - seen[i - 1].x;
            ASSERT_TRUE(step == 2 || step == -2) << "from " << seen[i - 1].x << " to " << s.x;
            bool nowRight = step > 0;
            // The pass that turns already shows the new direction at the turning point.
            bool turnHere = (right && s.x == 616) || (!right && s.x == 0);
            if (turnHere) {
                right = !right;
                look = s.frame >= 32 ? 32 : 0;
            } else {
                ASSERT_EQ(nowRight, right) << "at x " << s.x;
            }
        }
        highest = std::max(highest, s.x);
        if (highest == 616) lowestAfter = std::min(lowestAfter, s.x);
        // Frames 0 and 1 face left, 2 and 3 right; the second step shows in passes 8 to
        // 15 of every 16.
        int pass = int(i) + 1;
        int expected = look + (right ? 2 : 0) + ((pass & 8) ? 1 : 0);
        ASSERT_EQ(s.frame, expected) << "pass " << pass << " at x " << s.x;
    }
    EXPECT_EQ(highest, 616);
    EXPECT_EQ(lowestAfter, 0);
}
