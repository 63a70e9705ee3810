// The information page: the title, the notes under it and the hint on black, a click does
// not end it, any key does.
#include <gtest/gtest.h>

#include <cstring>

#include "display/palette.h"
#include "shell/information.h"
#include "base/texts.h"
#include "tests/widgets_support.h"

TEST(InformationPage, ShownUntilAKeyNotAClick) {
    struct Case { const char* what; uint16_t keyWord; } cases[] = {
        {"a letter", 0x1E61}, {"an arrow key", KeyWordRight}, {"Escape", KeyWordEscape},
    };
    for (const Case& c : cases) {
        StartScreen();
        DescrambleTexts();
        SetPointerVisible(true);
        ScreenTransition(HideScreen);   // as the main menu leaves it
        Screen page;
        bool fadedIn = false, pointerShown = true;
        InputTimeline t;
        ClickAt(t, 700, 320, 240);
        t.At(1000, [&] {
            page = TakeScreen();
            fadedIn = std::memcmp(DacRegisters() + 3, TargetPalette, 48) == 0;
            pointerShown = HeadlessPointerShown();
        });
        t.At(1200, [&] { HeadlessPushKey(c.keyWord); });
        t.Install();
        ShowInformation();
        EXPECT_GE(t.ElapsedMs(), 1200u) << c.what << ": the click did not end the page";
        EXPECT_TRUE(fadedIn) << c.what;
        EXPECT_FALSE(pointerShown) << c.what;
        // Black but for the title from row 216, 42 rows and its shadow; the eight notes,
        // 14 rows each, in light grey from row 272 to 413; the hint from row 460.
        int inkTop = 0, notes[8] = {}, inkBottom = 0, elsewhere = 0;
        const int noteRows[8] = {272, 288, 304, 320, 344, 360, 384, 400};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (page.at(x, y) == 0) continue;
                uint8_t v = page.at(x, y);
                int note = -1;
                for (int i = 0; i < 8; ++i)
                    if (y >= noteRows[i] && y < noteRows[i] + 14) note = i;
                if (y >= 216 && y <= 216 + 42 && (v == 9 || v == 11)) ++inkTop;       // light blue on light cyan
                else if (note >= 0 && v == 7) ++notes[note];                           // light grey
                else if (y >= 460 && y <= 474 && v == 14) ++inkBottom;                // yellow
                else ++elsewhere;
            }
        EXPECT_GT(inkTop, 0) << c.what;
        for (int i = 0; i < 8; ++i) EXPECT_GT(notes[i], 0) << c.what << ": note " << i;
        EXPECT_GT(inkBottom, 0) << c.what;
        EXPECT_EQ(elsewhere, 0) << c.what;
        // Left faded out and cleared, with the pointer shown again for the menu.
        uint8_t black[48] = {};
        EXPECT_EQ(std::memcmp(DacRegisters() + 3, black, 48), 0) << c.what;
        Screen after = TakeScreen();
        int lit = 0;
        for (uint8_t v : after.pixels) lit += v != 0;
        EXPECT_EQ(lit, 0) << c.what;
        EXPECT_TRUE(PointerVisible) << c.what;
        EXPECT_FALSE(KeyWaiting()) << c.what;
    }
}
