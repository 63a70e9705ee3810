// The level-set file: the records byte for byte, the scrambled header, reading and writing
// it, loading levels, and files that are short, hostile or named to escape the directory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/game_state.h"
#include "base/strings.h"
#include "base/texts.h"
#include "game/board.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "records/level_set.h"
#include "shell/program.h"
#include "tests/test_support.h"
#include "tests/widgets_support.h"

namespace {

// Takes a raw memory image, zero bytes included, so comparing two results compares whole records
// and not just their text.
std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The header comes in by value: the scrambling works in place on the copy, and the caller's header
// stays plain for later comparison.
std::string ScrambledHeader(LevelSetHeader header) {
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    return Bytes(&header, sizeof header);
}

// Builds the header in CurrentLevelSetHeader, so a call replaces whatever header was in memory.
// The texts are descrambled first because the fresh header takes its strings from the messages.
std::string FreshHeaderBytes() {
    DescrambleTexts();
    InitLevelSetHeader();
    return ScrambledHeader(CurrentLevelSetHeader);
}

// A level whose cells and tiles depend on seed, with the player and pursuers placed.
LevelRecord SampleLevel(uint8_t seed) {
    LevelRecord level;
    // Starts from zero so that no byte is left undefined; the tests compare these records byte for
    // byte.
    std::memset(&level, 0, sizeof level);
    level.Marker = LevelMarker;
    // Neighbouring tiles are shifted by 3 and the sum wraps at 256, so a misplaced tile or record
    // shows. With seed 1, byte 10 of tile 2 is 1 + 6 + 10 = 17.
    for (int k = 0; k < TileCount; ++k)
        for (int b = 0; b < TileBytes; ++b) level.Tiles[k][b] = uint8_t(seed + 3 * k + b);
    // The remainder keeps each code in 0-6, the codes that have a tile: with seed 5, cell 4 gets 9
    // % 7 = 2.
    for (int i = 0; i < GridCells; ++i) level.Grid[i] = uint8_t((i + seed) % 7);
    // Puts the five figures side by side in columns 0-4 of row seed, with directions 1, 2, 3, 4,
    // 1. Seed 2 gives Y = 88 and X = 8, 32, 56, 80, 104.
    for (int i = 0; i < 5; ++i) level.Starts[i] = StartPosition{int16_t(8 + 24 * i), int16_t(40 + 24 * seed), int16_t(1 + i % 4)};
    return level;
}

std::string LevelBytes(const LevelRecord& level) { return Bytes(&level, sizeof level); }

// A scratch program directory holding bytes as the current level set.
std::string UseSet(const std::string& bytes, const std::string& name = "TEST.BLD") {
    // Sets both globals that locate the set, ProgramDir and LevelSetName. A test that wants
    // another name must assign LevelSetName after this call.
    DescrambleTexts();
    std::string dir = MakeScratchDir();
    ProgramDir = dir;
    LevelSetName = name;
    // Directory and name are joined without a separator, so the directory has to end in a slash.
    WriteFileBytes(dir + name, bytes);
    return dir;
}

// Runs LoadLevel with an Enter waiting: a notice takes it, a quiet load leaves it.
bool LoadLevelNoting(uint8_t n, bool& notice) {
    StartScreen(false);
    // Scan code 1C with character 0D is Enter. Without a waiting key, a notice would have nothing
    // to close it.
    HeadlessPushKey(0x1C0D);
    bool ok = LoadLevel(n);
    // Has to be looked at before the queue is emptied. The emptying keeps a leftover Enter from
    // reaching the next call, where it would hide that a notice took a key.
    notice = !KeyWaiting();
    while (KeyWaiting()) KeyRead();
    return ok;
}

} // namespace

// Sets single fields and looks for them at literal offsets, so a change in field order, size or
// padding fails here before it makes existing files unreadable.
TEST(LevelSetRecords, FieldsLieAtTheirFileOffsets) {
    LevelRecord level;
    std::memset(&level, 0, sizeof level);
    level.Marker = LevelMarker;
    level.Tiles[3][5] = 0xA5;
    // Row 17, column 25 is cell 467, the last of the 26 x 18 grid; the start positions follow
    // right behind it at 2486.
    level.Grid[17 * 26 + 25] = 6;
    level.Grid[1 * 26 + 2] = 4;
    // The last entry lies at 2486 + 4 * 6 = 2510. 0x0260 has two different bytes, so the cases
    // also fix the low byte first: 60, then 02.
    level.Starts[4] = StartPosition{0x0260, 0x01C0, 4};
    std::string b = LevelBytes(level);
    struct Case { size_t offset; uint8_t value; } levelCases[] = {
        {0, 0xFF}, {1, 0x00}, {2 + 288 * 3 + 5, 0xA5}, {2018 + 467, 6}, {2018 + 28, 4},
        {2486 + 24, 0x60}, {2486 + 25, 0x02}, {2486 + 26, 0xC0}, {2486 + 27, 0x01}, {2486 + 28, 4},
    };
    // The cast matters where char is signed: 0xFF would otherwise compare as -1.
    for (const Case& k : levelCases) EXPECT_EQ(uint8_t(b[k.offset]), k.value) << "level byte " << k.offset;

    LevelSetHeader header;
    std::memset(&header, 0, sizeof header);
    // A text field is a length byte followed by its characters, so "SIG" is stored as 3, S, I, G.
    SetFieldText(header.Signature, SignatureLength, "SIG");
    SetFieldText(header.Title, TitleLength, "T");
    SetFieldText(header.Scores[9].Name, ScoreNameLength, "N");
    // A negative score shows the full four-byte width: -2 is FE FF FF FF, checked at its first and
    // last byte.
    header.Scores[9].Score = -2;
    SetFieldText(header.Scores[9].User, ScoreUserLength, "U");
    header.Scores[9].LevelReached = 7;
    header.Scores[9].Difficulty = 3;
    // The last reserved byte is also the last of the record: 973 + 1542 = 2515.
    header.Reserved[1542] = 0x77;
    std::string h = Bytes(&header, sizeof header);
    // The score rows start at 113 and take 86 bytes each, so the tenth starts at 887 and ends at
    // 972, just before the reserved bytes.
    const size_t row10 = 113 + 86 * 9;
    Case headerCases[] = {
        {0, 3}, {1, 'S'}, {3, 'G'}, {52, 1}, {53, 'T'}, {row10, 1}, {row10 + 1, 'N'},
        {row10 + 32, 0xFE}, {row10 + 35, 0xFF}, {row10 + 36, 1}, {row10 + 37, 'U'},
        {row10 + 84, 7}, {row10 + 85, 3}, {2515, 0x77},
    };
    for (const Case& k : headerCases) EXPECT_EQ(uint8_t(h[k.offset]), k.value) << "header byte " << k.offset;
}

TEST(LevelSetHeader, FreshHeaderHoldsTheDefaultTable) {
    DescrambleTexts();
    // Fills the header with a value that is not zero, so any checked byte InitLevelSetHeader fails
    // to set shows up below.
    std::memset(&CurrentLevelSetHeader, 0xEE, sizeof CurrentLevelSetHeader);
    InitLevelSetHeader();
    const LevelSetHeader& h = CurrentLevelSetHeader;
    EXPECT_EQ(FieldText(h.Signature, SignatureLength), GetMessage(21));
    EXPECT_EQ(FieldText(h.Title, TitleLength), GetMessage(49));
    for (int i = 1; i <= 10; ++i) {
        const HighScoreEntry& row = h.Scores[i - 1];
        // The ten names are messages 80 to 89, in table order.
        EXPECT_EQ(FieldText(row.Name, ScoreNameLength), GetMessage(uint16_t(79 + i))) << i;
        EXPECT_EQ(FieldText(row.User, ScoreUserLength), GetMessage(40)) << i;
        // Scores fall from 1000 in the first row to 100 in the tenth, and the level reached falls
        // from 10 to 1 alongside.
        EXPECT_EQ(int32_t(row.Score), 1100 - 100 * i);
        EXPECT_EQ(row.LevelReached, 11 - i);
        EXPECT_EQ(row.Difficulty, 1);
        // The bytes behind the name must be cleared too, since the whole field goes into the file
        // and not only the part its length covers.
        for (size_t k = 1 + row.Name[0]; k < sizeof row.Name; ++k) EXPECT_EQ(row.Name[k], 0) << i;
    }
    for (uint8_t b : h.Reserved) ASSERT_EQ(b, 0);
}

TEST(LevelSetHeader, WrittenHeaderReadsBackWholeAndLeavesLevelsAlone) {
    std::string levels = LevelBytes(SampleLevel(1)) + LevelBytes(SampleLevel(2));
    // The zeros only hold the header's place, as a header write needs an existing file. The four
    // bytes at the end are no whole record and must survive the write as well.
    std::string dir = UseSet(std::string(LevelRecordSize, '\0') + levels + "tail");
    InitLevelSetHeader();
    SetFieldText(CurrentLevelSetHeader.Scores[2].Name, ScoreNameLength, "Ema");
    // Gives the reserved bytes a pattern, so a write or read that drops or clears them is noticed.
    for (int i = 0; i < 1543; ++i) CurrentLevelSetHeader.Reserved[i] = uint8_t(i * 7);
    LevelSetHeader written = CurrentLevelSetHeader;

    ASSERT_TRUE(WriteLevelSetHeader());
    std::string file = ReadFileBytes(dir + "TEST.BLD");
    ASSERT_EQ(file.size(), size_t(3 * LevelRecordSize + 4));
    EXPECT_EQ(file.substr(LevelRecordSize), levels + "tail");
    EXPECT_NE(file.substr(0, LevelRecordSize), Bytes(&written, sizeof written)) << "stored plain";
    EXPECT_EQ(file.substr(0, LevelRecordSize), ScrambledHeader(written));
    // Scrambling works in place, so the write has to leave the plain header in memory afterwards,
    // or the game would go on with scrambled scores.
    EXPECT_EQ(Bytes(&CurrentLevelSetHeader, sizeof written), Bytes(&written, sizeof written))
        << "writing changed the header in memory";

    // Clears the header so that the comparison below can only succeed with what the read brought
    // in.
    std::memset(&CurrentLevelSetHeader, 0, sizeof CurrentLevelSetHeader);
    ASSERT_TRUE(ReadLevelSetHeader());
    EXPECT_EQ(Bytes(&CurrentLevelSetHeader, sizeof written), Bytes(&written, sizeof written));
    // The file holds three whole records; one is the header and the four extra bytes count for
    // nothing.
    EXPECT_EQ(GameState.LevelCount, 2);
}

// Scrambling XORs each byte with the seed plus the byte's position, modulo 256, so the same call
// both scrambles and restores.
TEST(LevelSetHeader, ScramblingTwiceGivesThePlainHeader) {
    DescrambleTexts();
    InitLevelSetHeader();
    LevelSetHeader h = CurrentLevelSetHeader;
    uint8_t* p = reinterpret_cast<uint8_t*>(&h);
    Scramble(LevelSetSeed, p, sizeof h);
    EXPECT_EQ(p[0], uint8_t(CurrentLevelSetHeader.Signature[0] ^ LevelSetSeed));
    // Position 2515 is far past 256, so the key has wrapped: 2515 % 256 = 211, and the byte is
    // XORed with the seed plus 211.
    EXPECT_EQ(p[2515], uint8_t(CurrentLevelSetHeader.Reserved[1542] ^ uint8_t(LevelSetSeed + 2515)));
    Scramble(LevelSetSeed, p, sizeof h);
    EXPECT_EQ(std::memcmp(&h, &CurrentLevelSetHeader, sizeof h), 0);
}

TEST(LevelSetHeader, ReadAcceptsOnlyAWholeRecordWithTheSignature) {
    DescrambleTexts();
    const std::string fresh = FreshHeaderBytes();
    const std::string level = LevelBytes(SampleLevel(3));
    InitLevelSetHeader();
    LevelSetHeader odd = CurrentLevelSetHeader;
    odd.Signature[1] ^= 0x20;                       // one letter in the other case
    LevelSetHeader longer = CurrentLevelSetHeader;
    longer.Signature[0] = uint8_t(longer.Signature[0] + 1);   // the text and one more character
    // Only the length bytes are out of range here and the signature is intact, so the read accepts
    // the header; cutting the texts to their fields is left to FieldText.
    LevelSetHeader hostile = CurrentLevelSetHeader;
    hostile.Title[0] = 255;
    hostile.Scores[0].Name[0] = 255;
    hostile.Scores[0].User[0] = 255;
    LevelSetHeader overlong = CurrentLevelSetHeader;
    std::memset(overlong.Signature, 'X', sizeof overlong.Signature);
    overlong.Signature[0] = 255;

    // The byte strings are all built here, before the first read in the loop can replace
    // CurrentLevelSetHeader, which the plain case copies.
    struct Case { const char* what; std::string bytes; bool ok; uint8_t count; } cases[] = {
        {"a header alone", fresh, true, 0},
        {"header and two levels", fresh + level + level, true, 2},
        {"an incomplete last record", fresh + level + level.substr(0, 1000), true, 1},
        {"1000 bytes", fresh.substr(0, 1000), false, 0},
        {"an empty file", "", false, 0},
        {"another signature", ScrambledHeader(odd) + level, false, 1},
        {"the signature and one more character", ScrambledHeader(longer), false, 0},
        {"a plain, unscrambled header", Bytes(&CurrentLevelSetHeader, LevelRecordSize), false, 0},
        {"string fields claiming 255 characters", ScrambledHeader(hostile), true, 0},
        {"a signature claiming 255 characters", ScrambledHeader(overlong), false, 0},
    };
    for (const Case& k : cases) {
        UseSet(k.bytes);
        // 99 fits none of the cases, so a read that returns early without setting the count is
        // caught, refused files included.
        GameState.LevelCount = 99;
        EXPECT_EQ(ReadLevelSetHeader(), k.ok) << k.what;
        EXPECT_EQ(GameState.LevelCount, k.count) << k.what;
        EXPECT_LE(FieldText(CurrentLevelSetHeader.Title, TitleLength).size(), size_t(TitleLength));
    }
}

TEST(LevelSetHeader, MissingFileLeavesTheHeaderAsItWas) {
    UseSet(FreshHeaderBytes());
    // The valid set lies there as TEST.BLD; only the name now points to a file that does not
    // exist.
    LevelSetName = "NONE.BLD";
    SetFieldText(CurrentLevelSetHeader.Title, TitleLength, "kept");
    // Starts at 5 to show that a failed open resets the count although it leaves the header alone.
    GameState.LevelCount = 5;
    EXPECT_FALSE(ReadLevelSetHeader());
    EXPECT_EQ(GameState.LevelCount, 0);
    EXPECT_EQ(FieldText(CurrentLevelSetHeader.Title, TitleLength), "kept");
    EXPECT_FALSE(WriteLevelSetHeader());
    EXPECT_FALSE(FileExists(ProgramDir + "NONE.BLD")) << "a header write must not create a set";
}

TEST(LevelSetHeader, LevelCountOfHugeFilesStopsAt255) {
    // A set holds size / 2516 - 1 levels, never below 0 and at most 255 to fit the byte: 256
    // records give exactly 255. The sizes from 2^32 up would come out as 0 if they were cut to 32
    // bits.
    struct Case { int64_t size; uint8_t count; } cases[] = {
        {-1, 0}, {0, 0}, {2515, 0}, {2516, 0}, {2 * 2516 - 1, 0}, {2 * 2516, 1},
        {256 * 2516, 255}, {300 * 2516 + 17, 255}, {int64_t(1) << 32, 255}, {(int64_t(1) << 32) + 2516, 255},
    };
    for (const Case& k : cases) EXPECT_EQ(LevelCountForSize(k.size), k.count) << k.size;
}

TEST(LevelLoading, OnlyWholeRecordsMarkedAsLevelsLoad) {
    LevelRecord marker1 = SampleLevel(4);
    // The low byte matches a real marker and only the high one differs, so a check of the first
    // byte alone would let this record load.
    marker1.Marker = 0x01FF;                        // bytes FF 01
    LevelRecord zero;
    std::memset(&zero, 0, sizeof zero);
    const std::string level1 = LevelBytes(SampleLevel(5));
    // Four whole records and 2000 bytes follow each other, so the count is 3. Levels 2 and 3 are
    // counted but carry a wrong marker, level 4 is cut short, and 5 and 255 lie past the end.
    UseSet(FreshHeaderBytes() + level1 + LevelBytes(zero) + LevelBytes(marker1) +
           LevelBytes(SampleLevel(6)).substr(0, 2000));
    struct Case { uint8_t n; bool ok; } cases[] = {
        {1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {255, false},
    };
    for (const Case& k : cases) {
        bool notice = false;
        EXPECT_EQ(LoadLevelNoting(k.n, notice), k.ok) << int(k.n);
        // The notice and the result must agree: a failed load tells the player, a good one stays
        // quiet.
        EXPECT_EQ(notice, !k.ok) << int(k.n);
        EXPECT_EQ(GameState.LevelCount, 3) << int(k.n);
    }
    bool notice = false;
    // Loads level 1 once more after the refused ones, so the comparison does not depend on what
    // those left in the record.
    ASSERT_TRUE(LoadLevelNoting(1, notice));
    EXPECT_EQ(LevelBytes(CurrentLevelRecord), level1);
}

TEST(LevelLoading, SetWithoutSignatureOrFileLoadsNothing) {
    DescrambleTexts();
    InitLevelSetHeader();
    LevelSetHeader odd = CurrentLevelSetHeader;
    // The level behind this header is well formed, so only the signature can be the reason for the
    // refusal.
    odd.Signature[2] = '?';
    const std::string level = LevelBytes(SampleLevel(7));
    // The count follows the file's size even when the signature is wrong.
    struct Case { const char* what; std::string bytes; const char* name; uint8_t count; } cases[] = {
        {"another signature", ScrambledHeader(odd) + level, "TEST.BLD", 1},
        {"a file of 1000 bytes", std::string(1000, 'x'), "TEST.BLD", 0},
        {"an empty valid set", FreshHeaderBytes(), "TEST.BLD", 0},
        {"no such file", FreshHeaderBytes() + level, "OTHER.BLD", 0},
    };
    for (const Case& k : cases) {
        UseSet(k.bytes);
        // Comes after UseSet, which has just set the name to TEST.BLD; for OTHER.BLD the directory
        // then holds no such file.
        LevelSetName = k.name;
        bool notice = false;
        EXPECT_FALSE(LoadLevelNoting(1, notice)) << k.what;
        EXPECT_TRUE(notice) << k.what;
        EXPECT_EQ(GameState.LevelCount, k.count) << k.what;
    }
}

// A level is read as it is: every byte stays in the record (a save writes the same file
// back), and only the reading of a code no tile has is floor, drawn as tile 0.
TEST(LevelLoading, ALoadedLevelKeepsEveryByteAndReadsUnknownCodesAsFloor) {
    LevelRecord level = SampleLevel(0);
    // The 468 cells run through 0-255 once and then through 0-211.
    for (int i = 0; i < GridCells; ++i) level.Grid[i] = uint8_t(i % 256);   // every code 0-255
    // The four entries hold values no playable start has: direction 0, a column past the right
    // edge, a point off the cell corners, and negative coordinates. Loading must neither correct
    // nor reject them.
    level.Starts[0] = {608, 448, 0};
    level.Starts[1] = {632, 40, 1};
    level.Starts[2] = {20, 40, 7};
    level.Starts[3] = {-16, -8, 900};
    UseSet(FreshHeaderBytes() + LevelBytes(level));
    bool notice = false;
    ASSERT_TRUE(LoadLevelNoting(1, notice));
    EXPECT_EQ(std::memcmp(&CurrentLevelRecord, &level, sizeof level), 0);
    for (int i = 0; i < GridCells; ++i) {
        // Turns a cell index into its top left pixel: cell 27 is column 1, row 1, at x = 32, y =
        // 64.
        const uint16_t x = uint16_t(8 + 24 * (i % 26)), y = uint16_t(40 + 24 * (i / 26));
        // CellAt gives the code the game plays by, 0 for anything above 6, while StoredCellAt
        // gives the byte as saved: cell 200 reads as 0 and 200.
        EXPECT_EQ(CellAt(x, y), i % 256 <= 6 ? i % 256 : 0) << "cell " << i;
        EXPECT_EQ(StoredCellAt(x, y), i % 256) << "cell " << i;
    }
    StartScreen();
    DrawBoard();
    Screen loaded = TakeScreen();
    // Replaces the unknown codes by real floor and draws again; equal screens prove that the first
    // drawing already treated them as tile 0.
    for (uint8_t& code : CurrentLevelRecord.Grid)
        if (code > 6) code = 0;
    DrawBoard();
    EXPECT_EQ(CountDifferences(TakeScreen(), loaded), 0) << "a code no tile has is drawn as tile 0";
}

TEST(LevelSetNames, NamesThatLeaveTheDirectoryAreRefused) {
    DescrambleTexts();
    std::string outer = MakeScratchDir();
    std::string set = FreshHeaderBytes() + LevelBytes(SampleLevel(8));
    // A valid set lies one level up, so "../X.BLD" would open if the name were let through; the
    // refusal cannot come from a missing file.
    WriteFileBytes(outer + "X.BLD", set);
    std::string dir = outer + "game/";
    std::filesystem::create_directory(dir);
    WriteFileBytes(dir + "X.BLD", set);
    ProgramDir = dir;
    const char* refused[] = {"../X.BLD", "..", ".", "", "game/X.BLD", "..\\X.BLD", "C:X.BLD", "X\x01.BLD"};
    for (const char* name : refused) {
        // The name check is tested by itself and then through reading, writing and loading, since
        // each of these has to refuse the name.
        EXPECT_FALSE(IsPlainFileName(name)) << name;
        LevelSetName = name;
        EXPECT_FALSE(ReadLevelSetHeader()) << name;
        EXPECT_FALSE(WriteLevelSetHeader()) << name;
        bool notice = false;
        EXPECT_FALSE(LoadLevelNoting(1, notice)) << name;
        EXPECT_TRUE(notice) << name;
    }
    // The refused writes must not have touched the outer file either.
    EXPECT_EQ(ReadFileBytes(outer + "X.BLD"), set);
    // The fourth name is written as two literals because E is a hex digit and would otherwise
    // become part of the \x9F escape.
    const char* plain[] = {"X.BLD", "BLUDISTE.BLD", "MOJE", "\x9F" "EKA.BLD", "A.B.C"};
    for (const char* name : plain) EXPECT_TRUE(IsPlainFileName(name)) << name;
    LevelSetName = "X.BLD";
    // The same directory and set open under the plain name, so the refusals above were due to the
    // names alone.
    EXPECT_TRUE(ReadLevelSetHeader());
}
