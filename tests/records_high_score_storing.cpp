// Storing a new row into the level set's table: what counts as stored, what is reported
// as a failure (a set that cannot be opened for writing, a write cut short), and that a
// failure leaves the file as it was; the notice the player then sees.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/program_values.h"
#include "base/strings.h"
#include "records/high_scores.h"
#include "tests/game_support.h"

namespace {

HighScoreEntry NewRow() {
    HighScoreEntry e;
    std::memset(&e, 0, sizeof e);
    SetFieldText(e.Name, 31, "Eva");
    e.Score = 12;
    e.LevelReached = 1;
    e.Difficulty = 2;
    return e;
}

} // namespace

TEST(HighScoreStoring, AFailureIsReportedAndLeavesTheSetAsItWas) {
    const std::string set = LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)});
    enum How { Plain, ReadOnly, FileSizeLimit, Missing, NoLevelSet };
    struct Case { const char* what; How how; bool result; bool stored; } cases[] = {
        {"a writable set", Plain, true, true},
        {"a read-only set", ReadOnly, false, false},
        {"a write cut short (a full disk)", FileSizeLimit, false, false},
        {"a set that is gone", Missing, false, false},
        {"a file that is no level set", NoLevelSet, true, false},
    };
    for (const Case& c : cases) {
        ProgramDir = MakeScratchDir();
        LevelSetName = "SADA.BLD";
        const std::string path = ProgramDir + LevelSetName;
        std::string before = c.how == NoLevelSet ? std::string(3000, 'x') : set;
        if (c.how != Missing) WriteFileBytes(path, before);
        int status = -1;
        auto store = [] { return StoreHighScore(NewRow()) ? 0 : 1; };
        if (c.how == ReadOnly) {
            GiveToOrdinaryUser(ProgramDir);
            chmod(path.c_str(), 0444);
            status = RunAsOrdinaryUser(store);
        } else if (c.how == FileSizeLimit) {
            status = RunWithFileSizeLimit(1000, store);
        } else {
            status = store();
        }
        EXPECT_EQ(status, c.result ? 0 : 1) << c.what;
        if (c.how == Missing) {
            EXPECT_FALSE(FileExists(path)) << c.what;
            continue;
        }
        std::string after = ReadFileBytes(path);
        if (c.stored) {
            EXPECT_EQ(FieldText(ReadHeader(path).Scores[4].Name, 31), "Eva") << c.what;
            EXPECT_EQ(after.substr(LevelRecordSize), before.substr(LevelRecordSize)) << c.what;
        } else {
            EXPECT_EQ(after, before) << c.what;
        }
    }
}

TEST(HighScoreStoring, ThePlayerIsToldWhenTheRowCannotBeStored) {
    if (!OrdinaryUserMayRun(BLUDISTE_RUNNER))
        GTEST_SKIP() << "an ordinary user cannot run " << BLUDISTE_RUNNER
                     << ": a directory above it is closed to others";
    // A read-only set: as an ordinary user the permission binds.
    std::string dir = GameDirWith(LevelSetBytes(HeaderWithScores(LowScores), {ShortLevel("#Poo", DirLeft)}));
    std::string work = MakeScratchDir();
    chmod((dir + "BLUDISTE.BLD").c_str(), 0444);
    GiveToOrdinaryUser(dir);
    GiveToOrdinaryUser(work);
    int status = RunAsOrdinaryUser([&] {
        return RunLimited(dir, work, NewGame + "key Right\nwait 6500\ntype Eva\nkey Enter\nwait 700\nshot notice\n"
                                               "key Enter\nwait 3000\nshot table\n").status;
    });
    ASSERT_EQ(status, 3) << ReadFileBytes(work + "log.txt");
    RunResult run;
    run.out = work + "out/";
    // The notice: a message box as wide as its text, with a red title band.
    const int width = 9 * DialogTextLength(DlgScoreNotStored) + 36, left = (640 - width) / 2;
    Shot notice = ReadShotIndices(run, "notice");
    EXPECT_TRUE(ShotPixel(notice, left + 4, 224) == 12 && ShotPixel(notice, left + 3, 224) == 8 &&
                ShotPixel(notice, left + width - 4, 224) == 12 && ShotPixel(notice, left + width - 3, 224) == 8);
    EXPECT_TRUE(TableRowShows(ReadShotIndices(run, "table"), 6, "Row 7")) << "the table as it was";
}
