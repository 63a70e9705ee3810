// The notice of a new level set through the runner: told over the first menu of the start
// after a newer game put its set beside the player's own, gone once answered, not again.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/set_notice.h"
#include "tests/game_support.h"
#include "widgets/message_box.h"

namespace {

const std::string NewSet = "BLUDIS01.BLD";

// The notice's box: its red title band between the dark outline's sides, and the body that
// names the set.
bool NoticeShown(const Shot& shot) {
    const std::string body = GetMessage(MsgNewSetBefore) + NewSet + GetMessage(MsgNewSetAfter);
    const int width = 9 * int(body.size()) + 36, left = (640 - width) / 2;
    return ShotPixel(shot, left + 3, 224) == 8 && ShotPixel(shot, left + 4, 224) == 12 &&
           ShotPixel(shot, left + width - 4, 224) == 12 && ShotPixel(shot, left + width - 3, 224) == 8 &&
           ShadowedTextAt(shot, (639 - 9 * int(body.size())) / 2, MessageBoxTop + 30, body, 4);
}

// The menu with entry k highlighted (its band left of the text light blue, the others grey).
bool MenuHighlights(const Shot& shot, int k) {
    for (int entry = 1; entry <= 10; ++entry)
        if (ShotPixel(shot, 218, 214 + 20 * entry + 8) != (entry == k ? 9 : 7)) return false;
    return true;
}

}   // namespace

TEST(NewSetNotice, IsToldOverTheFirstMenuOnceAndThenNotAgain) {
    DescrambleTexts();
    const std::string dir = MakeGameDirCopy();
    WriteFileBytes(dir + NewSet, ReadFileBytes(dir + "BLUDISTE.BLD"));
    ASSERT_TRUE(ArmNewSetNotice(dir, NewSet));

    // A start that ends with the notice open has not told it.
    RunResult closed = RunScript(dir, std::string(ToMainMenu) + "shot notice\n");
    EXPECT_EQ(closed.status, 3) << closed.log;
    EXPECT_TRUE(NoticeShown(ReadShotIndices(closed, "notice")));
    EXPECT_EQ(PendingNewSetNotice(dir), NewSet);

    // Answered, it gives the menu back as it was, and the menu takes its keys.
    RunResult told = RunScript(dir, std::string(ToMainMenu) + "shot notice\nkey Enter\nidle\nshot menu\n"
                                                              "key Down\nidle\nshot down\n");
    EXPECT_EQ(told.status, 3) << told.log;
    EXPECT_TRUE(NoticeShown(ReadShotIndices(told, "notice")));
    const Shot menu = ReadShotIndices(told, "menu");
    EXPECT_FALSE(NoticeShown(menu));
    EXPECT_TRUE(MenuHighlights(menu, 1)) << "the Enter that answered chose no entry";
    EXPECT_TRUE(MenuHighlights(ReadShotIndices(told, "down"), 2));
    EXPECT_EQ(PendingNewSetNotice(dir), "");
    EXPECT_FALSE(FileExists(dir + NewSetMarkerName));

    RunResult again = RunScript(dir, std::string(ToMainMenu) + "shot menu\n");
    EXPECT_EQ(again.status, 3) << again.log;
    const Shot next = ReadShotIndices(again, "menu");
    EXPECT_FALSE(NoticeShown(next));
    EXPECT_TRUE(MenuHighlights(next, 1));
}
