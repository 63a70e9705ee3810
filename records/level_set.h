// The level-set file: its header record (signature, title, high-score table) and its level
// records with their tiles, grid and start positions; reading and writing them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/board_geometry.h"

constexpr uint16_t LevelRecordSize = 2516;
constexpr uint8_t LevelSetSeed = 0x5B;      // the header's scramble key for its byte 0
constexpr uint16_t LevelMarker = 255;       // Marker of a record that holds a level
constexpr uint8_t TileCount = 7;
constexpr uint16_t TileBytes = 288;
constexpr uint16_t GridColumns = 26, GridRows = 18, GridCells = 468;
constexpr uint8_t SignatureLength = 51, TitleLength = 60;
constexpr uint8_t ScoreNameLength = 31, ScoreUserLength = 47;

// 24 x 24 pixels in four bit planes: 24 rows of 12 bytes, 3 bytes of each plane from plane
// 0 to plane 3; the top bit of a group's first byte is the leftmost pixel.
using TileBitmap = uint8_t[TileBytes];

#pragma pack(push, 1)
struct alignas(4) LevelRecord {
    uint16_t Marker;                    // 255: a level; anything else: an empty slot
    TileBitmap Tiles[TileCount];        // tile k draws the cells of code k
    uint8_t Grid[GridCells];            // row-major, 18 rows of 26 cells
    StartPosition Starts[5];            // 0 the player, 1-4 the pursuers
};

// A signed 32-bit number kept as its four little-endian bytes, so that it may lie at any
// address (the rows of the score table start at odd offsets); reads and assigns as int32_t.
struct ScoreValue {
    uint8_t Bytes[4];
    operator int32_t() const {
        return int32_t(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 |
                       uint32_t(Bytes[3]) << 24);
    }
    ScoreValue& operator=(int32_t value) {
        for (int i = 0; i < 4; ++i) Bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
        return *this;
    }
};

struct HighScoreEntry {
    uint8_t Name[ScoreNameLength + 1];
    ScoreValue Score;
    uint8_t User[ScoreUserLength + 1];
    uint8_t LevelReached;
    uint8_t Difficulty;
};

struct alignas(4) LevelSetHeader {
    uint8_t Signature[SignatureLength + 1];
    uint8_t Title[TitleLength + 1];
    HighScoreEntry Scores[10];
    uint8_t Reserved[1543];
};
#pragma pack(pop)

static_assert(sizeof(StartPosition) == 6 && sizeof(ScoreValue) == 4);
static_assert(sizeof(LevelRecord) == LevelRecordSize);
static_assert(sizeof(HighScoreEntry) == 86 && std::is_trivially_copyable_v<HighScoreEntry>);
static_assert(sizeof(LevelSetHeader) == LevelRecordSize);
static_assert(offsetof(LevelRecord, Grid) == 2018 && offsetof(LevelRecord, Starts) == 2486);
static_assert(offsetof(LevelSetHeader, Scores) == 113 && offsetof(LevelSetHeader, Reserved) == 973);

extern LevelRecord CurrentLevelRecord;
extern LevelSetHeader CurrentLevelSetHeader;

// True when record 0 of the current set was read whole and carries the signature (message
// 21); sets LevelCount. The header in memory is descrambled whatever came.
bool ReadLevelSetHeader();
// Whether a descrambled header carries the signature (message 21) exactly.
bool HasLevelSetSignature(const LevelSetHeader& header);
// Writes the header in memory over record 0 in one transfer; true when all of it went.
bool WriteLevelSetHeader();
// A fresh header in memory: signature, title message 49, the default score table.
void InitLevelSetHeader();
// Reads level n into CurrentLevelRecord as it stands; on failure shows dialog text 4 and
// is false.
bool LoadLevel(uint8_t n);

// The number of levels in a file of that many bytes (the header record not counted,
// an incomplete last record not counted, at most 255).
uint8_t LevelCountForSize(int64_t fileSize);
