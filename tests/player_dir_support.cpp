// A score entered into a level set with the program's own records code.
#include "tests/player_dir_support.h"

#include <gtest/gtest.h>

#include "base/program_values.h"
#include "base/strings.h"
#include "base/texts.h"
#include "records/high_scores.h"
#include "records/level_set.h"

// Loads the header, adds one score and writes it back. ProgramDir and LevelSetName stay changed
// afterwards. A failed ASSERT_TRUE returns from this function only, so the caller goes on unless
// it checks for failures.
void EnterScore(const std::string& dir, const std::string& set, int32_t score) {
    DescrambleTexts();
    ProgramDir = dir + "/";
    LevelSetName = set;
    ASSERT_TRUE(ReadLevelSetHeader());
    HighScoreEntry entry{};
    SetFieldText(entry.Name, ScoreNameLength, "Eva");
    entry.Score = score;
    entry.LevelReached = 3;
    entry.Difficulty = 2;
    InsertHighScore(CurrentLevelSetHeader.Scores, entry);
    ASSERT_TRUE(WriteLevelSetHeader());
}
