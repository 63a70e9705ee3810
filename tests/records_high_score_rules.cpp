// Where a new score lands in the table, and how a row reads on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/high_scores.h"
#include "records/level_set.h"
#include "base/strings.h"

namespace {

HighScoreEntry Row(const char* name, int32_t score, uint8_t level = 1, uint8_t difficulty = 1) {
    HighScoreEntry e;
    std::memset(&e, 0, sizeof e);
    SetFieldText(e.Name, 31, name);
    e.Score = score;
    e.LevelReached = level;
    e.Difficulty = difficulty;
    return e;
}

} // namespace

TEST(HighScores, InsertionKeepsOlderRowsInFrontOfEqualOnes) {
    struct Case { int32_t score; int lands; } cases[] = {
        {1001, 0}, {800, 3}, {801, 2}, {101, 9}, {100, -1}, {50, -1},
    };
    for (const Case& k : cases) {
        HighScoreEntry rows[10];
        for (int i = 0; i < 10; ++i) rows[i] = Row(("row" + std::to_string(i + 1)).c_str(), 1000 - 100 * i);
        InsertHighScore(rows, Row("new", k.score));
        for (int i = 0; i < 10; ++i) {
            std::string name = FieldText(rows[i].Name, 31);
            if (i == k.lands) EXPECT_EQ(name, "new") << k.score;
            else if (k.lands < 0 || i < k.lands) EXPECT_EQ(name, "row" + std::to_string(i + 1)) << k.score;
            else EXPECT_EQ(name, "row" + std::to_string(i)) << k.score << " row " << i;
        }
    }
}

TEST(HighScores, RowsBehindTheNewOneKeepTheirOrder) {
    // Rows of equal score behind the place of the new row move down together, the older
    // (higher) one still in front.
    struct Case { int32_t score; std::vector<std::string> order; } cases[] = {
        {15, {"a", "b", "c", "d", "new", "e", "f", "g", "h", "i"}},
        {7, {"a", "b", "c", "d", "e", "f", "new", "g", "h", "i"}},
        {30, {"a", "new", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {31, {"new", "a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {2, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
    };
    const int32_t scores[10] = {30, 25, 20, 15, 10, 10, 5, 5, 5, 2};
    for (const Case& k : cases) {
        HighScoreEntry rows[10];
        for (int i = 0; i < 10; ++i) rows[i] = Row(std::string(1, char('a' + i)).c_str(), scores[i]);
        InsertHighScore(rows, Row("new", k.score));
        for (int i = 0; i < 10; ++i) EXPECT_EQ(FieldText(rows[i].Name, 31), k.order[i]) << k.score << " row " << i + 1;
    }
}

TEST(HighScores, RowTextColumns) {
    std::string text = HighScoreRowText(Row("Jana", 12345, 7, 2));
    ASSERT_EQ(text.size(), 56u);
    EXPECT_EQ(text.substr(0, 4), "Jana");
    EXPECT_EQ(text.substr(31, 2), "  ");
    EXPECT_EQ(text.substr(33, 6), " 12345");
    EXPECT_EQ(text.substr(41, 3), "  7");
    // A seven-digit score takes 7 places and shifts the rest one to the right.
    EXPECT_EQ(HighScoreRowText(Row("x", 1234567, 7, 2)).size(), 57u);
    // A difficulty byte above 3 shows difficulty 3's name.
    EXPECT_EQ(HighScoreRowText(Row("x", 1, 1, 7)), HighScoreRowText(Row("x", 1, 1, 3)));
    EXPECT_EQ(PadRight("abc", 2), "abc");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
}
