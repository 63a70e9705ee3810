// Saving a level through the level file dialog: the gap behind a set's end filled with
// empty slots, a new file made a set, only level sets written, blank tiles stored as an
// empty slot, the overwrite question, the protected set, and saves that cannot be done.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/program_values.h"
#include "base/strings.h"
#include "network/usage_log.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/dos.h"
#include "records/level_dialog.h"
#include "records/saved_games.h"
#include "tests/data_files_support.h"
#include "tests/level_dialog_support.h"

namespace {

// The length is given explicitly because a record may hold zero bytes, at which a plain C string
// would end. p must point at LevelRecordSize readable bytes.
std::string RecordBytes(const void* p) { return std::string(static_cast<const char*>(p), LevelRecordSize); }
const std::string EmptySlot(LevelRecordSize, '\0');

// Whether another process could open the file for writing now, or finds it held.
bool OtherMayWrite(const std::string& path) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(DosOpen(path, 2) >= 0 || DosLastError() != DosErrorSharing ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LevelSaving : public ::testing::Test {
protected:
    void SetUp() override {
        StartDialogTest();
    }
    std::string Path() const { return ProgramDir + LevelSetName; }
    // Saves level as number n: Enter on the dialog, then answers (Enter yes, Escape no) to
    // the boxes that follow. The shot is taken while the first box is open.
    void Save(const LevelRecord& level, uint8_t n, const std::vector<uint16_t>& answers, Shot* box = nullptr,
              std::function<void()> whileAsking = nullptr) {
        while (KeyWaiting()) KeyRead();
        CurrentLevelRecord = level;
        GameState.CurrentLevel = n;
        InputTimeline t;
        uint64_t at = 1000;
        std::vector<uint16_t> keys = {WordEnter};
        keys.insert(keys.end(), answers.begin(), answers.end());
        PushKeys(t, at, keys, 500);
        if (box)
            t.At(1400, [this, box, whileAsking] {
                *box = TakeScreen().pixels;
                heldWhileAsking = !OtherMayWrite(Path());
                if (whileAsking) whileAsking();
            });
        at += 1000;
        PushKeys(t, at, std::vector<uint16_t>(10, WordEscape), 1000);
        t.Install();
        EXPECT_FALSE(LevelFileDialog(SaveLevel));
    }
    bool heldWhileAsking = false;   // another station could not write the set while the box was open
    std::string Record(int k) const { return ReadFileBytes(Path()).substr(size_t(k) * LevelRecordSize, LevelRecordSize); }
};

// The header of the file is a fresh one: the signature, the title and the default table.
void ExpectFreshHeader(const LevelSetHeader& header, uint16_t title, const std::string& what) {
    EXPECT_TRUE(HasLevelSetSignature(header)) << what;
    EXPECT_EQ(FieldText(header.Title, TitleLength), GetMessage(title)) << what;
    // The default table falls evenly: row 1 has 1000 points and level 10, row 10 has 100 points
    // and level 1.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(int32_t(header.Scores[i].Score), 1000 - 100 * i) << what << " row " << i + 1;
        EXPECT_EQ(header.Scores[i].LevelReached, 10 - i) << what;
    }
}

} // namespace

TEST_F(LevelSaving, ALevelBeyondTheEndFillsTheGapWithEmptySlots) {
    struct Case { const char* what; bool present; std::string bytes; uint8_t n; int records; int kept; } cases[] = {
        {"levels 1 to 3, level 7", true, LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(3)), 7, 8, 3},
        {"no such file", false, "", 2, 3, 0},
        {"an empty file", true, "", 1, 2, 0},
        {"the last slot", true, LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(1)), 255, 256, 1},
    };
    const LevelRecord saved = DistinctLevel(50);
    for (const Case& c : cases) {
        std::filesystem::remove(Path());
        if (c.present) WriteFileBytes(Path(), c.bytes);
        Shot box;
        Save(saved, c.n, {}, &box);
        EXPECT_FALSE(MessageBoxShows(box, DlgLevelNotSaved)) << c.what;
        ASSERT_EQ(ReadFileBytes(Path()).size(), size_t(c.records) * LevelRecordSize) << c.what;
        std::vector<LevelRecord> before = DistinctLevels(c.kept);
        for (int k = 1; k < c.n; ++k)
            EXPECT_TRUE(Record(k) == (k <= c.kept ? RecordBytes(&before[k - 1]) : EmptySlot)) << c.what << ", record " << k;
        EXPECT_TRUE(Record(c.n) == RecordBytes(&saved)) << c.what;
        // The table of the set starts anew.
        ExpectFreshHeader(ReadHeader(Path()), MsgFreshSetTitle, c.what);
        EXPECT_TRUE(ReadLevelSetHeader()) << c.what;
        EXPECT_EQ(GameState.LevelCount, c.records - 1) << c.what;
    }
}

TEST_F(LevelSaving, OnlyALevelSetIsWritten) {
    // The game's own files, there or not, anybody's saved games, a file of another kind, a
    // set cut short in its header and a file far larger than any set: each stays as it was,
    // and the notice says so. A new name becomes a new set.
    ASSERT_TRUE(CopyGameData(ProgramDir));
    std::string log;
    for (int i = 0; i < 36; ++i) log += std::string(UsageLogRecordSize, char('a' + i % 26));
    const std::string set = LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(3));
    WriteFileBytes(ProgramDir + "PROVOZ.LOG", log);
    WriteFileBytes(ProgramDir + "NASTAV.CFG", std::string("\x01\x00\x32\x02\x01\x00", 6));
    WriteFileBytes(ProgramDir + "00000100.HRY", std::string(SavedGamesFileSize, '\x55'));
    WriteFileBytes(ProgramDir + "JINY.TXT", std::string(1000, 'x'));
    WriteFileBytes(ProgramDir + "KRATKA.BLD", set.substr(0, LevelRecordSize - 1));
    WriteFileBytes(ProgramDir + "OBROVSKA.BLD", set);
    std::filesystem::resize_file(ProgramDir + "OBROVSKA.BLD", (uint64_t(1) << 32) + 5000);
    const char* names[] = {"OBRAZKY.OBR",  "obrazky.obr",  "NASTAV.CFG",  "PROVOZ.LOG",
                           "CTIMNE.TXT",   "00000100.HRY", "ULOZENE.HRY", "BEZI.ZAM",
                           "00000200.hry", "JINY.TXT",     "KRATKA.BLD",  "OBROVSKA.BLD"};
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(ProgramDir))
        if (e.path().filename() != "OBROVSKA.BLD")
            before[e.path().filename().string()] = ReadFileBytes(e.path().string());
    for (const char* name : names) {
        LevelSetName = name;
        Shot box;
        Save(DistinctLevel(40), 2, {WordEnter}, &box);
        EXPECT_TRUE(MessageBoxShows(box, DlgLevelNotSaved)) << name;
    }
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(ProgramDir))
        if (e.path().filename() != "OBROVSKA.BLD")
            after[e.path().filename().string()] = ReadFileBytes(e.path().string());
    EXPECT_TRUE(after == before) << "every file as it was, and no new one";
    EXPECT_EQ(std::filesystem::file_size(ProgramDir + "OBROVSKA.BLD"), (uint64_t(1) << 32) + 5000);
    std::string head(set.size(), '\0');
    std::ifstream(ProgramDir + "OBROVSKA.BLD", std::ios::binary)
        .read(head.data(), std::streamsize(head.size()));
    EXPECT_TRUE(head == set);
    std::filesystem::remove(ProgramDir + "OBROVSKA.BLD");

    LevelSetName = "NOVA.BLD";
    Shot box;
    Save(DistinctLevel(40), 2, {}, &box);
    EXPECT_FALSE(MessageBoxShows(box, DlgLevelNotSaved));
    EXPECT_TRUE(Record(2) == RecordBytes(&CurrentLevelRecord));
    ExpectFreshHeader(ReadHeader(Path()), MsgFreshSetTitle, "a new set");
}

TEST_F(LevelSaving, BlankTilesAreStoredAsAnEmptySlot) {
    WriteFileBytes(Path(), LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(3)));
    LevelRecord blank = DistinctLevel(60);
    std::memset(blank.Tiles, 0, sizeof blank.Tiles);
    Save(blank, 2, {WordEnter});   // yes, overwrite level 2
    // Only the marker is cleared; the other fields of the blank level are stored as they were.
    LevelRecord stored = blank;
    stored.Marker = 0;
    EXPECT_TRUE(Record(2) == RecordBytes(&stored));
    EXPECT_EQ(CurrentLevelRecord.Marker, 0) << "the level in memory is the one stored";
    // Chosen again, it shows no level and cannot be loaded.
    GameState.CurrentLevel = 2;
    Shot preview, notice;
    InputTimeline t;
    t.At(900, [&] { preview = TakeScreen().pixels; });
    t.At(1000, [] { HeadlessPushKey(WordEnter); });
    t.At(1400, [&] { notice = TakeScreen().pixels; });
    t.At(1500, [] { HeadlessPushKey(WordEnter); });
    // No spare Escapes are queued here: the dialog has to end by itself once the second Enter has
    // answered the notice.
    t.Install();
    EXPECT_FALSE(LevelFileDialog(LoadForEditing));
    EXPECT_TRUE(PreviewShowsNoLevel(preview));
    EXPECT_TRUE(MessageBoxShows(notice, DlgLevelUnreadable));
}

TEST_F(LevelSaving, AStoredLevelIsOverwrittenOnlyOnYes) {
    const std::string set = LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(3));
    const LevelRecord saved = DistinctLevel(70);
    for (bool yes : {false, true}) {
        WriteFileBytes(Path(), set);
        Shot box;
        Save(saved, 2, {yes ? WordEnter : WordEscape}, &box);
        EXPECT_TRUE(MessageBoxShows(box, DlgOverwriteLevel)) << yes;
        EXPECT_FALSE(heldWhileAsking) << "nobody waits for the player's answer";
        if (yes) {
            EXPECT_TRUE(Record(2) == RecordBytes(&saved));
            EXPECT_TRUE(Record(3) == set.substr(3 * LevelRecordSize));
            ExpectFreshHeader(ReadHeader(Path()), MsgFreshSetTitle, "overwritten");
        } else {
            EXPECT_TRUE(ReadFileBytes(Path()) == set) << "nothing is written";
        }
        EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &saved, sizeof saved), 0) << yes;
    }
}

TEST_F(LevelSaving, ALevelSavedByAnotherStationWhileThePlayerAnswersIsAskedAboutAgain) {
    // The player agrees to overwrite level 2; meanwhile another station puts a level of its
    // own there. The save asks again, and on no leaves the other station's level.
    const std::string set = LevelSetBytes(HeaderWithScores(LowScores), DistinctLevels(3));
    WriteFileBytes(Path(), set);
    std::vector<LevelRecord> theirs = DistinctLevels(3);
    theirs[1] = DistinctLevel(71);
    const std::string changed = LevelSetBytes(HeaderWithScores(LowScores), theirs);
    Shot box;
    bool changedOnce = false;
    Save(DistinctLevel(70), 2, {WordEnter, WordEscape}, &box, [&] {
        if (!changedOnce) WriteFileBytes(Path(), changed);
        changedOnce = true;
    });
    EXPECT_TRUE(MessageBoxShows(box, DlgOverwriteLevel));
    EXPECT_TRUE(ReadFileBytes(Path()) == changed) << "asked again and answered no: nothing written";
}

TEST_F(LevelSaving, AProtectedSetKeepsItsLevelsAndItsTitle) {
    LevelSetHeader header = HeaderWithScores(LowScores);
    SetFieldText(header.Title, TitleLength, GetMessage(MsgProtectedTitle));
    const std::string set = LevelSetBytes(header, DistinctLevels(2));
    for (bool yes : {false, true}) {
        WriteFileBytes(Path(), set);
        Shot box;
        Save(DistinctLevel(80), 3, {yes ? WordEnter : WordEscape}, &box);
        EXPECT_TRUE(MessageBoxShows(box, DlgProtectedSetQuestion)) << yes;
        EXPECT_FALSE(heldWhileAsking) << "nobody waits for the player's answer";
        std::string now = ReadFileBytes(Path());
        ASSERT_EQ(now.size(), set.size()) << "no level is written into a protected set";
        EXPECT_TRUE(now.substr(LevelRecordSize) == set.substr(LevelRecordSize));
        if (yes) ExpectFreshHeader(ReadHeader(Path()), MsgProtectedTitle, "protected, table reset");
        else EXPECT_TRUE(now == set);
        LevelRecord expected = DistinctLevel(80);
        EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &expected, sizeof expected), 0) << yes;
    }
}

TEST_F(LevelSaving, ASaveThatCannotBeDoneGivesTheNotice) {
    // A directory in the set's place, and names that would leave the program's directory.
    std::filesystem::create_directory(ProgramDir + "ADRESAR.BLD");
    // VEDLE really exists, so a save there would not fail for want of a directory; the name itself
    // has to be refused.
    std::filesystem::create_directory(ProgramDir + "VEDLE");
    for (const char* name : {"ADRESAR.BLD", "VEDLE/A.BLD", "../A.BLD"}) {
        LevelSetName = name;
        Shot box;
        Save(DistinctLevel(90), 1, {WordEnter}, &box);
        EXPECT_TRUE(MessageBoxShows(box, DlgLevelNotSaved)) << name;
        LevelRecord expected = DistinctLevel(90);
        EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &expected, sizeof expected), 0) << name;
    }
    // The notice alone would not prove that no file was left behind outside the program's
    // directory.
    EXPECT_FALSE(FileExists(ProgramDir + "VEDLE/A.BLD"));
    EXPECT_FALSE(FileExists(ProgramDir + "../A.BLD"));
}
