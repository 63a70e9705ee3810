// The writer of whole files against a second user of the directory who plants the names
// its temporary files could have: a hundred guesses cost the station's saves nothing, and
// nothing a planted link leads to is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/program_values.h"
#include "base/settings.h"
#include "records/level_save.h"
#include "records/saved_games.h"
#include "tests/stress_support.h"

TEST(PlantedNames, AHundredGuessesCostTheSavesNothing) {
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    LevelSetName = "SADA.BLD";
    WriteFileBytes(ProgramDir + "CIZI", "cizi");
    WriteFileBytes(ProgramDir + LevelSetName,
                   LevelSetBytes(HeaderWithScores(LowScores), {NumberedLevel(-1)}));
    GiveToOrdinaryUser(ProgramDir);
    // Guesses of every file's temporaries by another user (this one; the saves are made
    // by the ordinary user): as the old names were made (station, process, counter) and at
    // random, as files and as links to a file of his.
    const std::string files[] = {"NASTAV.CFG", "ULOZENE.HRY", LevelSetName};
    int planted = 0;
    for (const std::string& file : files) {
        for (int i = 0; i < 100; ++i) {
            char tag[40];
            if (i < 50)
                std::snprintf(tag, sizeof tag, "%08x-%x-%x", 0x811c9dc5u, unsigned(getpid() + 1),
                              unsigned(i));
            else std::snprintf(tag, sizeof tag, "%016llx", 0x9e3779b97f4a7c15ull * uint64_t(i));
            const std::string path = ProgramDir + file + ".$" + tag;
            if (i % 2) WriteFileBytes(path, "x");
            else ASSERT_EQ(symlink((ProgramDir + "CIZI").c_str(), path.c_str()), 0);
            ++planted;
        }
    }
    const LevelRecord level = NumberedLevel(5);
    int status = RunAsOrdinaryUser([&] {
        AnswerEveryBoxYes();
        Settings.Speed = 3;
        bool settings = WriteSettings();
        SavedGameSlot slots[SlotCount];
        std::memset(slots, 0, sizeof slots);
        SetFieldText(slots[4].Name, SlotNameLength, "Moje hra");
        bool games = WriteSavedGames(slots);
        SaveLevelIntoSet(2, level);
        return settings && games ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(ProgramDir + "NASTAV.CFG").substr(0, 1), "\x03");
    SavedGameSlot back[SlotCount];
    ReadSavedGames(back);
    EXPECT_EQ(FieldText(back[4].Name, SlotNameLength), "Moje hra");
    LevelRecord stored = level;
    stored.Marker = LevelMarker;
    EXPECT_TRUE(ReadFileBytes(ProgramDir + LevelSetName).substr(2 * LevelRecordSize) ==
                std::string(reinterpret_cast<const char*>(&stored), LevelRecordSize));
    EXPECT_EQ(ReadFileBytes(ProgramDir + "CIZI"), "cizi");
    Figures(std::to_string(planted) +
            " temporary names planted beside the settings, the saved games and a level set: "
            "every save went through, the planted links' file untouched");
}
