// The save-under stack: sizes of saved rectangles, where their bytes are stored, and
// the screen put back pixel for pixel, newest first.
#include <gtest/gtest.h>

#include <string>

#include "tests/widgets_support.h"

namespace {

// The stored bytes of an entry, all four planes, equal the screen bytes it covers.
void ExpectStoredBytes(const RectSaveEntry& e) {
    // Stored rows follow each other with no gap, while screen rows are 80 bytes apart: with Width
    // 2, row 3 is at Buffer + 6 and ScreenOffset + 240. The screen under the entry must be
    // unchanged since the save. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    for (int r = 0; r < e.Rows; ++r)
        for (int b = 0; b < e.Width; ++b)
            for (int p = 0; p < 4; ++p)
                ASSERT_EQ(VgaPlane(p)[uint16_t(e.Buffer + r * e.Width + b)],
                          VgaPlane(p)[uint16_t(e.ScreenOffset + 80 * r + b)])
                    << "row " << r << " byte " << b << " plane " << p;
}

} // namespace

TEST(RectSave, SizesAndStoreAddresses) {
    // Width counts whole bytes, x2 / 8 - x1 / 8 + 1, so columns 7 to 8 already take two. For 184
    // to 455 that is 56 - 23 + 1 = 34 bytes, and rows 96 to 423 make 328. The address counts only
    // when useAddress is true.
    struct Case {
        uint16_t x1, y1, x2, y2, address;
        bool useAddress;
        int width, rows, screenOffset, buffer;
    } cases[] = {
        {5, 10, 12, 10, 0, false, 2, 1, 800, RectSaveBase},             // pixels 0 to 15 of one row
        {0, 0, 7, 0, 0, false, 1, 1, 0, RectSaveBase},
        {7, 3, 8, 4, 0, false, 2, 2, 240, RectSaveBase},
        {184, 96, 455, 423, 0, false, 34, 328, 96 * 80 + 23, RectSaveBase},   // the tile editor's
        {184, 96, 455, 423, 1234, false, 34, 328, 96 * 80 + 23, RectSaveBase}, // address unused
        {212, 214, 428, 298, RectSaveHighBase, true, 28, 85, 214 * 80 + 26, RectSaveHighBase},
        {0, 0, 639, 0, 40000, true, 80, 1, 0, 40000},
    };
    for (const Case& c : cases) {
        StartScreen();
        PaintScreen();
        SaveRect(c.x1, c.y1, c.x2, c.y2, c.address, c.useAddress);
        std::string what = std::string("(") + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ") to (" +
                           std::to_string(c.x2) + ", " + std::to_string(c.y2) + ")";
        // Stops here if the save was not pushed, since Entries[0] would then mean nothing.
        ASSERT_EQ(RectSaveStack.Depth, 1) << what;
        const RectSaveEntry& e = RectSaveStack.Entries[0];
        EXPECT_EQ(e.Width, c.width) << what;
        EXPECT_EQ(e.Rows, c.rows) << what;
        EXPECT_EQ(e.ScreenOffset, c.screenOffset) << what;
        EXPECT_EQ(e.Buffer, c.buffer) << what;
        ExpectStoredBytes(e);
    }
}

TEST(RectSave, SecondEntryFollowsTheFirstWhateverItsAddress) {
    struct Case { uint16_t address; bool useAddress; } second[] = {{0, false}, {1234, true}, {RectSaveHighBase, true}};
    for (const Case& c : second) {
        StartScreen();
        PaintScreen();
        // Columns 100 to 300 are bytes 12 to 37, hence 26, and rows 100 to 150 make 51. The entry
        // takes 1326 bytes in each plane.
        SaveRect(100, 100, 300, 150, RectSaveHighBase, true);   // 26 bytes x 51 rows
        SaveRect(212, 214, 428, 298, c.address, c.useAddress);
        ASSERT_EQ(RectSaveStack.Depth, 2);
        // Only the first entry can choose its address. The third case asks for the very place the
        // first entry occupies and must still land right behind it.
        EXPECT_EQ(RectSaveStack.Entries[1].Buffer, RectSaveHighBase + 26 * 51) << "address " << c.address;
        // The first entry is checked after the second save, so a second entry stored over it would
        // be noticed.
        ExpectStoredBytes(RectSaveStack.Entries[0]);
        ExpectStoredBytes(RectSaveStack.Entries[1]);
    }
}

TEST(RectSave, RestoresNewestFirstPixelForPixel) {
    StartScreen();
    PaintScreen();
    Screen original = TakeScreen();
    SaveRect(60, 50, 301, 200, 0, false);
    FillRect(60, 50, 301, 200, 3);
    Screen withDialog = TakeScreen();
    // Part of what this saves is the colour 3 of the first fill and part is the pattern around it,
    // so the order of the restores matters.
    SaveRect(150, 120, 420, 260, RectSaveHighBase, true);   // overlaps the first
    FillRect(150, 120, 420, 260, 12);

    // Puts back the second box, including the corner of the first fill that it covered. Restoring
    // the older entry first would bring that fill back on top of the original pattern.
    RestoreRect();
    EXPECT_EQ(RectSaveStack.Depth, 1);
    EXPECT_EQ(CountDifferences(TakeScreen(), withDialog), 0) << "after the second restore";
    RestoreRect();
    EXPECT_EQ(RectSaveStack.Depth, 0);
    EXPECT_EQ(CountDifferences(TakeScreen(), original), 0) << "after the first restore";
    // An empty stack stays empty and leaves the screen alone.
    FillRect(0, 0, 10, 10, 5);
    Screen marked = TakeScreen();
    // With nothing left to restore, Depth must stay at 0 and not count below it.
    RestoreRect();
    EXPECT_EQ(RectSaveStack.Depth, 0);
    EXPECT_EQ(CountDifferences(TakeScreen(), marked), 0);
}

TEST(RectSave, RestoreHidesThePointerOnlyWhileCopying) {
    struct Case { bool shownBefore; } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        StartScreen();
        SetPointerVisible(c.shownBefore);
        // Saved after the pointer is set, so the only visibility changes left to watch are those
        // of the restore.
        SaveRect(0, 0, 63, 63, 0, false);
        // Mid-frame, so that the restore's retrace wait lets the clock (and the check) run.
        WaitRetrace();
        TimerSleep(2);
        // Starts as true so that the test also fails if the timeline step never runs during the
        // restore.
        bool shownDuringCopy = true;
        InputTimeline t;
        // Due at once, but it runs only when the clock next advances, which here is inside
        // RestoreRect. Installing the timeline before the sleep above would let the sleep use up
        // the step too early.
        t.At(0, [&] { shownDuringCopy = HeadlessPointerShown(); });
        t.Install();
        RestoreRect();
        EXPECT_FALSE(shownDuringCopy) << "shown before: " << c.shownBefore;
        // The restore hides and shows in a pair: a visible pointer comes back, and one that was
        // already hidden stays hidden.
        EXPECT_EQ(HeadlessPointerShown(), c.shownBefore);
        EXPECT_EQ(PointerVisible, c.shownBefore);
    }
}
