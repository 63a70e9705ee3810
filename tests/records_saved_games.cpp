// The saved games through the runner: a game saved and taken up again in another run,
// a save during a death, the count of saves, a slot of another level set, the file kept
// slot by slot, a file that cannot be written, each network user's own file, and slots
// from an edited file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/program_values.h"
#include "base/strings.h"
#include "network/identity.h"
#include "records/saved_games.h"
#include "tests/game_support.h"
#include "widgets/message_box.h"

namespace {

using Slots = std::vector<SavedGameSlot>;

// The slots of a saved-games file, read as the program reads it.
Slots ReadSlots(const std::string& path) {
    Slots slots(SlotCount);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(slots.data());
    std::memset(bytes, 0, SavedGamesFileSize);
    Scramble(SavedGamesSeed, bytes, SavedGamesFileSize);
    std::string file = ReadFileBytes(path);
    std::memcpy(bytes, file.data(), file.size() < SavedGamesFileSize ? file.size() : SavedGamesFileSize);
    Scramble(SavedGamesSeed, bytes, SavedGamesFileSize);
    return slots;
}

std::string SlotsBytes(Slots slots) {
    slots.resize(SlotCount);
    Scramble(SavedGamesSeed, reinterpret_cast<uint8_t*>(slots.data()), SavedGamesFileSize);
    return std::string(reinterpret_cast<const char*>(slots.data()), SavedGamesFileSize);
}

// A slot of level 1 of the given set, its figures on the level's start cells.
SavedGameSlot SlotOf(const std::string& name, const std::string& set, const LevelRecord& level, int32_t score) {
    SavedGameSlot slot;
    std::memset(&slot, 0, sizeof slot);
    SetFieldText(slot.Name, SlotNameLength, name);
    SetFieldText(slot.LevelSet, LevelSetNameLength, set);
    slot.Level = 1;
    slot.Lives = 3;
    slot.Difficulty = 2;
    slot.Score = score;
    for (uint8_t i = 0; i < 5; ++i) SetSlotPosition(slot, i, level.Starts[i]);
    std::memcpy(slot.Grid, level.Grid, GridCells);
    return slot;
}

int Column(const StartPosition& p) { return (p.X - 8) / 24; }

// Menu entry 3 (save) with the hot key, slot d named by typing, Enter; back in the menu.
std::string SaveInto(int d, const std::string& name) {
    return "key u\nwait 1500\nkey " + std::to_string(d) + "\nwait 200\ntype " + name + "\nkey Enter\nwait 2500\n";
}
// Menu entry 4 (load) from a menu that has entry 1 highlighted, slot d, into the ready
// banners (the figures still on the cells they start the life from).
std::string LoadFromFreshMenu(int d) {
    return std::string(ToMainMenu) + "key Down\nkey Down\nkey Down\nwait 300\nkey Enter\nwait 1500\nkey " +
           std::to_string(d) + "\nwait 200\nkey Enter\nwait 2500\n";
}

// A corridor game walked for walkMs, interrupted and saved into slot d; the game's directory.
std::string CorridorSavedAfter(int walkMs, int d, const std::string& name) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    RunResult saved = RunLimited(dir, MakeScratchDir(), NewGame + "key Right\nwait " + std::to_string(walkMs) +
                                                            "\nkey Escape\nwait 2500\n" + SaveInto(d, name));
    EXPECT_EQ(saved.status, 3) << saved.log;
    return dir;
}

// The title band's text, centred in the shadowed style.
bool TitleShows(const Shot& shot, const std::string& text) {
    return ShadowedTextAt(shot, (639 - 9 * int(text.size())) / 2, 67, text, 15);
}
std::string SaveTitle(int savesLeft) { return GetMessage(MsgSaveGameTitle) + std::to_string(savesLeft) + "x"; }

// A notice box with dialog text n: its width, the red title band and the body.
bool NoticeShown(const Shot& shot, uint16_t n) {
    const std::string body = GetDialogText(n);
    const int width = 9 * int(body.size()) + 36, left = (640 - width) / 2;
    return ShotPixel(shot, left + 4, 224) == 12 && ShotPixel(shot, left + 3, 224) == 8 &&
           ShotPixel(shot, left + width - 4, 224) == 12 && ShotPixel(shot, left + width - 3, 224) == 8 &&
           ShadowedTextAt(shot, (639 - 9 * int(body.size())) / 2, MessageBoxTop + 30, body, 4);
}

} // namespace

TEST(SavedGames, ASavedGameGoesOnInAnotherRunWhereItWasLeft) {
    LevelRecord level = CorridorLevel();
    std::string dir = CorridorSavedAfter(700, 0, "Chodba");

    DescrambleTexts();
    Slots slots = ReadSlots(dir + "ULOZENE.HRY");
    const SavedGameSlot& slot = slots[0];
    EXPECT_EQ(FieldText(slot.Name, SlotNameLength), "Chodba");
    EXPECT_EQ(FieldText(slot.LevelSet, LevelSetNameLength), "BLUDISTE.BLD");
    EXPECT_EQ(slot.Level, 1);
    EXPECT_EQ(slot.Lives, 5);
    EXPECT_EQ(slot.Difficulty, 2);
    const int32_t score = slot.Score;
    ASSERT_GT(score, 0);
    // The cells the figures walk to: the player right of its start, pursuer 1 left of its.
    StartPosition player = SlotPosition(slot, 0), pursuer = SlotPosition(slot, 1);
    EXPECT_EQ(player.Y, 64);
    EXPECT_EQ(pursuer.Y, 64);
    EXPECT_EQ(player.Direction, DirRight);
    EXPECT_GT(Column(player), 1);
    EXPECT_LT(Column(pursuer), 24);
    for (int c = 2; c < 26; ++c) {
        uint8_t expected = c <= score + 1 ? 0 : c <= 23 ? 1 : level.Grid[26 + c];
        EXPECT_EQ(slot.Grid[26 + c], expected) << "cell " << c << " of the saved grid";
    }
    for (int i = 1; i < SlotCount; ++i) EXPECT_EQ(slots[i].Name[0], 0) << "slot " << i << " stays free";

    // A new run: nothing of the game is in memory, the slot brings it back.
    RunResult loaded = RunLimited(dir, MakeScratchDir(), LoadFromFreshMenu(0) + "shot resumed\n");
    ASSERT_EQ(loaded.status, 3) << loaded.log;
    Shot resumed = ReadShotIndices(loaded, "resumed");
    EXPECT_TRUE(ReadyBannerShown(resumed));
    EXPECT_EQ(FigureCells(resumed, level), (std::vector<int>{Column(player), Column(pursuer)}));
    EXPECT_EQ(FieldNumber(resumed, ScoreFieldX, StatusFieldY, 6), score);
    EXPECT_EQ(FieldNumber(resumed, DotsFieldX, StatusFieldY, 3), CorridorDots - score);
    EXPECT_EQ(LifeIcons(resumed), 5);
    for (int c = 2; c < Column(player); ++c) EXPECT_TRUE(CellShowsTile(resumed, level, c, 1, 0)) << c;
    for (int c = Column(player) + 1; c < Column(pursuer); ++c)
        EXPECT_TRUE(CellShowsTile(resumed, level, c, 1, 1)) << c;
}

TEST(SavedGames, ASaveDuringADeathStoresTheStartCells) {
    LevelRecord level = CorridorLevel();
    std::string dir = CorridorSavedAfter(3200, 4, "Smrt");
    const SavedGameSlot slot = ReadSlots(dir + "ULOZENE.HRY")[4];
    ASSERT_EQ(FieldText(slot.Name, SlotNameLength), "Smrt");
    EXPECT_EQ(slot.Lives, 4);
    for (uint8_t i = 0; i < 5; ++i) {
        StartPosition p = SlotPosition(slot, i);
        EXPECT_EQ(p.X, level.Starts[i].X) << "entry " << int(i);
        EXPECT_EQ(p.Y, level.Starts[i].Y) << "entry " << int(i);
        EXPECT_EQ(p.Direction, level.Starts[i].Direction) << "entry " << int(i);
    }

    RunResult loaded = RunLimited(dir, MakeScratchDir(), LoadFromFreshMenu(4) + "shot resumed\n");
    ASSERT_EQ(loaded.status, 3) << loaded.log;
    Shot resumed = ReadShotIndices(loaded, "resumed");
    EXPECT_EQ(FigureCells(resumed, level), (std::vector<int>{1, 24}));
    EXPECT_EQ(LifeIcons(resumed), 4);
}

TEST(SavedGames, ThreeSavesAGameThenTheNotice) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    // A visit left with Escape uses no save; each save counts down in the next title.
    std::string script = NewGame + "key Escape\nwait 2500\n";
    script += "key u\nwait 1500\nshot title3\nkey Escape\nwait 2500\n";
    script += "key u\nwait 1500\nshot again3\nkey 0\ntype A\nkey Enter\nwait 2500\n";
    script += "key u\nwait 1500\nshot title2\nkey 1\ntype B\nkey Enter\nwait 2500\n";
    script += "key u\nwait 1500\nshot title1\nkey 2\ntype C\nkey Enter\nwait 2500\n";
    script += "key u\nwait 1500\nshot title0\nkey Enter\nwait 2000\nshot menu\n";
    RunResult run = RunLimited(dir, MakeScratchDir(), script);
    ASSERT_EQ(run.status, 3) << run.log;
    DescrambleTexts();
    EXPECT_TRUE(TitleShows(ReadShotIndices(run, "title3"), SaveTitle(3)));
    EXPECT_TRUE(TitleShows(ReadShotIndices(run, "again3"), SaveTitle(3)));
    EXPECT_TRUE(TitleShows(ReadShotIndices(run, "title2"), SaveTitle(2)));
    EXPECT_TRUE(TitleShows(ReadShotIndices(run, "title1"), SaveTitle(1)));
    Shot none = ReadShotIndices(run, "title0");
    EXPECT_TRUE(TitleShows(none, SaveTitle(0)));
    EXPECT_TRUE(NoticeShown(none, DlgNoSavesLeft));
    EXPECT_FALSE(NoticeShown(ReadShotIndices(run, "title1"), DlgNoSavesLeft));
    Slots slots = ReadSlots(dir + "ULOZENE.HRY");
    EXPECT_EQ(FieldText(slots[0].Name, SlotNameLength), "A");
    EXPECT_EQ(FieldText(slots[1].Name, SlotNameLength), "B");
    EXPECT_EQ(FieldText(slots[2].Name, SlotNameLength), "C");
    EXPECT_EQ(slots[3].Name[0], 0);
}

TEST(SavedGames, AFileThatCannotBeWrittenGivesTheNoticeAndKeepsTheSave) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    // A directory where the file should be: nothing can be renamed over it.
    ASSERT_EQ(mkdir((dir + "ULOZENE.HRY").c_str(), 0755), 0);
    WriteFileBytes(dir + "ULOZENE.HRY/x", "x");
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "key Escape\nwait 2500\nkey u\nwait 1500\nkey 0\ntype A\nkey Enter\n"
                                         "wait 800\nshot failed\nkey Enter\nwait 2500\nkey u\nwait 1500\nshot next\n");
    ASSERT_EQ(run.status, 3) << run.log;
    DescrambleTexts();
    EXPECT_TRUE(NoticeShown(ReadShotIndices(run, "failed"), DlgSavesNotWritten));
    EXPECT_TRUE(TitleShows(ReadShotIndices(run, "next"), SaveTitle(3)));
    EXPECT_EQ(ReadFileBytes(dir + "ULOZENE.HRY/x"), "x");
}

TEST(SavedGames, ASlotOfAnotherSetSwitchesTheSetForGood) {
    DescrambleTexts();
    LevelRecord home = CorridorLevel();
    // The other set's level: ten-point cells where the corridor has dots.
    LevelRecord other = MapLevel({Walls, "#P$$$$$$$#################", Walls, "#1##2##3##4###############", Walls,
                                  "#####.####################"},
                                 {DirLeft, DirLeft, DirLeft, DirLeft, DirLeft});
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {home}));
    WriteFileBytes(dir + "JINA.BLD", LevelSetBytes(HeaderWithScores({900, 800}), {other}));
    SavedGameSlot missing = SlotOf("Chybi", "JINA.BLD", other, 7);
    missing.Level = 9;
    WriteFileBytes(dir + "ULOZENE.HRY", SlotsBytes({SlotOf("Jina", "JINA.BLD", other, 40), missing}));

    // Loaded: the other set's level with the slot's score; after Escape a new game starts
    // from level 1 of that set.
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               LoadFromFreshMenu(0) + "shot loaded\nwait 3000\nkey Escape\nwait 2500\nkey s\n"
                                                      "wait 1500\nkey Enter\nwait 2500\nshot fresh\n");
    ASSERT_EQ(run.status, 3) << run.log;
    Shot loaded = ReadShotIndices(run, "loaded"), fresh = ReadShotIndices(run, "fresh");
    EXPECT_TRUE(CellShowsTile(loaded, other, 3, 1, 3));
    EXPECT_EQ(FieldNumber(loaded, ScoreFieldX, StatusFieldY, 6), 40);
    EXPECT_EQ(FieldNumber(loaded, BestFieldX, StatusFieldY, 6), 900);
    EXPECT_EQ(LifeIcons(loaded), 3);
    EXPECT_TRUE(CellShowsTile(fresh, other, 3, 1, 3));
    EXPECT_EQ(FieldNumber(fresh, ScoreFieldX, StatusFieldY, 6), 0);

    // A slot whose level is not in its set: notice 4, and the game in memory goes on
    // as it was, in its own set (its level, its best score, its level count).
    run = RunLimited(dir, MakeScratchDir(),
                     NewGame + "key Right\nwait 700\nkey Escape\nwait 2500\nkey Down\nkey Down\nkey Down\nwait 300\n"
                               "key Enter\nwait 1500\nkey 1\nkey Enter\nwait 800\nshot notice\nkey Enter\n"
                               "wait 2500\nkey p\nwait 2500\nshot continued\n");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_TRUE(NoticeShown(ReadShotIndices(run, "notice"), DlgLevelUnreadable));
    Shot continued = ReadShotIndices(run, "continued");
    EXPECT_EQ(FieldNumber(continued, BestFieldX, StatusFieldY, 6), 30);
    long score = FieldNumber(continued, ScoreFieldX, StatusFieldY, 6);
    EXPECT_GT(score, 0);
    EXPECT_EQ(FieldNumber(continued, DotsFieldX, StatusFieldY, 3), CorridorDots - score);
    EXPECT_TRUE(CellShowsTile(continued, home, 23, 1, 1));
}

TEST(SavedGames, ASaveRewritesOnlyItsSlot) {
    DescrambleTexts();
    LevelRecord level = CorridorLevel();
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    Slots slots;
    for (int k = 0; k < SlotCount; ++k) {
        SavedGameSlot slot = SlotOf("Pozice " + std::to_string(k), "BLUDISTE.BLD", level, 100 * k + 7);
        slot.Level = uint8_t(k + 1);
        slot.Difficulty = uint8_t(1 + k % 3);
        slots.push_back(slot);
    }
    const std::string before = SlotsBytes(slots);
    WriteFileBytes(dir + "ULOZENE.HRY", before);
    RunResult run = RunLimited(dir, MakeScratchDir(),
                               NewGame + "key Escape\nwait 2500\nkey u\nwait 1500\nshot rows\nkey 3\ntype x\n"
                                         "key Enter\nwait 2500\n");
    ASSERT_EQ(run.status, 3) << run.log;

    // Each row shows its slot: the name, level, lives, score and the difficulty's initial.
    Shot rows = ReadShotIndices(run, "rows");
    for (int k = 0; k < SlotCount; ++k) {
        const int y = 99 + 30 * k;
        EXPECT_TRUE(PlainTextAt(rows, 132, y, "Pozice " + std::to_string(k), 1)) << k;
        EXPECT_TRUE(PlainTextAt(rows, 388, y, k < 9 ? "  " + std::to_string(k + 1) : " 10", 8)) << k;
        EXPECT_TRUE(PlainTextAt(rows, 428, y, " 3", 8)) << k;
        std::string score = std::to_string(100 * k + 7);
        EXPECT_TRUE(PlainTextAt(rows, 460, y, std::string(6 - score.size(), ' ') + score, 8)) << k;
        EXPECT_TRUE(PlainTextAt(rows, 524, y, GetMessage(uint16_t(101 + k % 3)).substr(0, 1), 8)) << k;
    }

    const std::string after = ReadFileBytes(dir + "ULOZENE.HRY");
    ASSERT_EQ(after.size(), before.size());
    const size_t first = 3 * SavedGameSlotSize, last = 4 * SavedGameSlotSize;
    for (size_t i = 0; i < after.size(); ++i) {
        if (i < first || i >= last) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i << " outside slot 3";
        }
    }
    EXPECT_NE(after.substr(first, SavedGameSlotSize), before.substr(first, SavedGameSlotSize));
    EXPECT_EQ(FieldText(ReadSlots(dir + "ULOZENE.HRY")[3].Name, SlotNameLength), "xPozice 3")
        << "typed where the cursor starts";
}

TEST(SavedGames, TheFileReadBackGivesTheSameTenSlots) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    OnNetworkDrive = false;
    SavedGameSlot written[SlotCount], read[SlotCount];
    for (int k = 0; k < SlotCount; ++k)
        for (int b = 0; b < SavedGameSlotSize; ++b) reinterpret_cast<uint8_t*>(&written[k])[b] = uint8_t(k * 31 + b);
    ASSERT_TRUE(WriteSavedGames(written));
    ReadSavedGames(read);
    EXPECT_EQ(std::memcmp(read, written, SavedGamesFileSize), 0);
    EXPECT_EQ(ReadFileBytes(ProgramDir + "ULOZENE.HRY").size(), SavedGamesFileSize);

    // A short file gives its slots and free ones behind them; no file, only free slots.
    std::string whole = ReadFileBytes(ProgramDir + "ULOZENE.HRY");
    WriteFileBytes(ProgramDir + "ULOZENE.HRY", whole.substr(0, 2 * SavedGameSlotSize + 10));
    ReadSavedGames(read);
    EXPECT_EQ(std::memcmp(read, written, 2 * SavedGameSlotSize + 10), 0);
    for (size_t b = 2 * SavedGameSlotSize + 10; b < SavedGamesFileSize; ++b)
        ASSERT_EQ(reinterpret_cast<uint8_t*>(read)[b], 0) << b;
    std::remove((ProgramDir + "ULOZENE.HRY").c_str());
    ReadSavedGames(read);
    for (size_t b = 0; b < SavedGamesFileSize; ++b) ASSERT_EQ(reinterpret_cast<uint8_t*>(read)[b], 0) << b;
}

TEST(SavedGames, EachNetworkUserHasHisOwnFile) {
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {CorridorLevel()}));
    const std::string save = NewGame + "key Escape\nwait 2500\n";
    struct Run { const char* extra; const char* name; } runs[] = {
        {"--net-user ana --net-id 0000A0A0 --remote", "Anina"},
        {"--net-user bob --net-id 0000B0B0 --remote", "Bobova"},
        {"--net-user ana --net-id 0000A0A0", "Mistni"},   // on the network, but from a local disk
    };
    for (const Run& r : runs) {
        RunResult run = RunLimited(dir, MakeScratchDir(), save + SaveInto(0, r.name), 120, r.extra);
        ASSERT_EQ(run.status, 3) << r.extra << "\n" << run.log;
    }
    EXPECT_EQ(FieldText(ReadSlots(dir + "0000A0A0.HRY")[0].Name, SlotNameLength), "Anina");
    EXPECT_EQ(FieldText(ReadSlots(dir + "0000B0B0.HRY")[0].Name, SlotNameLength), "Bobova");
    EXPECT_EQ(FieldText(ReadSlots(dir + "ULOZENE.HRY")[0].Name, SlotNameLength), "Mistni");

    // Each sees his own slots only.
    RunResult ana = RunLimited(dir, MakeScratchDir(),
                               std::string(ToMainMenu) + "key u\nwait 1500\nshot rows\n", 120, runs[0].extra);
    ASSERT_EQ(ana.status, 3) << ana.log;
    EXPECT_TRUE(PlainTextAt(ReadShotIndices(ana, "rows"), 132, 99, "Anina", 1));
}

TEST(SavedGames, SlotsOfAnEditedFileLoadSafely) {
    DescrambleTexts();
    LevelRecord level = CorridorLevel();
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    // Figures off the cell corners, cell codes above 6, no life left, a difficulty and a
    // score no game has, strings longer than their fields.
    SavedGameSlot bad = SlotOf("x", "BLUDISTE.BLD", level, -2000000000);
    SetSlotPosition(bad, 0, StartPosition{20, 41, 2});
    SetSlotPosition(bad, 3, StartPosition{8, 40, 77});
    for (int c = 4 * 26; c < 5 * 26; ++c) bad.Grid[c] = uint8_t(100 + c);
    bad.Lives = 0;
    bad.Difficulty = 250;
    bad.Name[0] = 255;
    std::memset(bad.Name + 1, 'N', SlotNameLength);
    SavedGameSlot escape = SlotOf("Ven", "../BLUDISTE.BLD", level, 5);
    WriteFileBytes(dir + "ULOZENE.HRY", SlotsBytes({bad, escape}));

    RunResult run = RunLimited(dir, MakeScratchDir(),
                               std::string(ToMainMenu) + "key Down\nkey Down\nkey Down\nwait 300\nkey Enter\n"
                                                         "wait 1500\nshot rows\nkey 1\nkey Enter\nwait 800\n"
                                                         "shot escape\nkey Enter\nwait 2500\nkey Enter\nwait 1500\n"
                                                         "key Enter\nwait 2500\nshot bad\n");
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    Shot rows = ReadShotIndices(run, "rows");
    EXPECT_TRUE(PlainTextAt(rows, 132, 99, std::string(SlotNameLength, 'N'), 1)) << "the name cut to its field";
    EXPECT_TRUE(NoticeShown(ReadShotIndices(run, "escape"), DlgLevelUnreadable))
        << "a set outside the program's directory is not opened";
    // The slot with figures off the corners starts the life from the start cells, with
    // one life, its dots and no cell code above 6.
    Shot played = ReadShotIndices(run, "bad");
    EXPECT_EQ(FigureCells(played, level), (std::vector<int>{1, 24}));
    EXPECT_EQ(LifeIcons(played), 1);
    EXPECT_EQ(FieldNumber(played, DotsFieldX, StatusFieldY, 3), CorridorDots);
    for (int c = 0; c < 26; ++c) EXPECT_TRUE(CellShowsTile(played, level, c, 4, 0)) << c;
}

// A slot's values are kept to what the game makes of them before it plays (the highest
// score goes on as 999999, so the next dot makes it 1 and nothing overflows), and its
// cells are kept as they were saved: saved again, the grid is the same bytes.
TEST(SavedGames, ASlotWithTheHighestScoreAndForeignCellsPlaysAndIsSavedAsItWas) {
    DescrambleTexts();
    LevelRecord level = CorridorLevel();
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {level}));
    SavedGameSlot slot = SlotOf("Max", "BLUDISTE.BLD", level, INT32_MAX);
    for (int i = 0; i < 8; ++i) slot.Grid[4 * 26 + 3 + i] = ForeignCodes[i];
    slot.Difficulty = 9;
    WriteFileBytes(dir + "ULOZENE.HRY", SlotsBytes({slot}));

    RunResult run = RunLimited(dir, MakeScratchDir(),
                               LoadFromFreshMenu(0) +
                                   "shot resumed\nwait 4000\nkey Right\n"
                                   "wait 1500\nshot played\nkey Escape\nwait 2500\n" +
                                   SaveInto(1, "Znovu"));
    ASSERT_EQ(run.status, 3) << run.log;
    EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    EXPECT_EQ(FieldNumber(ReadShotIndices(run, "resumed"), ScoreFieldX, StatusFieldY, 6), 999999);
    const long played = FieldNumber(ReadShotIndices(run, "played"), ScoreFieldX, StatusFieldY, 6);
    EXPECT_GE(played, 1) << "past 999999 the score starts again at 1";
    EXPECT_LT(played, 30);
    for (int c = 3; c < 11; ++c)
        EXPECT_TRUE(CellShowsTile(ReadShotIndices(run, "resumed"), level, c, 4, 0)) << c;

    Slots slots = ReadSlots(dir + "ULOZENE.HRY");
    EXPECT_EQ(FieldText(slots[1].Name, SlotNameLength), "Znovu");
    EXPECT_EQ(slots[1].Score, played);
    EXPECT_EQ(slots[1].Difficulty, 2);
    EXPECT_EQ(std::vector<uint8_t>(slots[1].Grid + 3 * 26, slots[1].Grid + GridCells),
              std::vector<uint8_t>(slot.Grid + 3 * 26, slot.Grid + GridCells))
        << "the rows the player did not walk";
}

// The tick clicked while the name is being typed ends the typing and saves: the line
// editor and then the screen read the press, also when the host's click took no time.
TEST(SavedGames, AClickOnTheTickAfterTypingANameSavesIt) {
    struct Case {
        const char* what;
        const char* click;
    } cases[] = {{"a 0 ms click", "down left\nup left\n"},
                 {"a 50 ms click", "down left\nwait 50\nup left\n"}};
    for (const Case& c : cases) {
        std::string dir = CorridorSavedAfter(700, 0, "Prvni");
        RunResult run = RunLimited(dir, MakeScratchDir(),
                                   std::string(ToMainMenu) +
                                       "key u\nwait 1500\nkey 1\nwait 200\n"
                                       "type Druha\nwait 200\nmouse 396 424\n" +
                                       c.click + "wait 2500\n");
        ASSERT_EQ(run.status, 3) << c.what << "\n" << run.log;
        Slots slots = ReadSlots(dir + "ULOZENE.HRY");
        EXPECT_EQ(FieldText(slots[1].Name, SlotNameLength), "Druha") << c.what;
        EXPECT_EQ(FieldText(slots[0].Name, SlotNameLength), "Prvni") << c.what;
    }
}

TEST(SavedGames, OnANetworkDriveOnlyASupervisorLoadsAnotherSet) {
    DescrambleTexts();
    LevelRecord home = CorridorLevel();
    std::string bytes = LevelSetBytes(HeaderWithScores(LowScores), {home});
    std::string other = LevelSetBytes(HeaderWithScores({900, 800}), {home});
    struct Case { const char* what; const char* extra; bool switched; } cases[] = {
        {"a supervisor", "--net-user jana --net-id 0000002A --supervisor --remote", true},
        {"an ordinary user", "--net-user petr --net-id 0000002A --remote", false},
    };
    for (const Case& k : cases) {
        std::string dir = GameDirWith(bytes);
        WriteFileBytes(dir + "JINA.BLD", other);
        WriteFileBytes(dir + "0000002A.HRY", SlotsBytes({SlotOf("Jina", "JINA.BLD", home, 40)}));
        RunResult run = RunLimited(dir, MakeScratchDir(), LoadFromFreshMenu(0) + "shot loaded\n", 120, k.extra);
        ASSERT_EQ(run.status, 3) << k.what << "\n" << run.log;
        Shot loaded = ReadShotIndices(run, "loaded");
        EXPECT_EQ(NoticeShown(loaded, DlgSupervisorOnly), !k.switched) << k.what;
        EXPECT_EQ(FieldNumber(loaded, BestFieldX, StatusFieldY, 6), k.switched ? 900 : -1) << k.what;
    }
}
