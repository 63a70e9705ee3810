// Helpers for the game's tests: small level sets built from character maps, reading the
// status fields, cells and texts back out of screen pictures, and runner scripts with a
// time limit.
#pragma once
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/texts.h"
#include "display/font.h"
#include "records/level_set.h"
#include "tests/test_support.h"
#include "tools/level_map.h"

// ---- level sets ----

// A level from 18 rows of 26 characters: '#' wall (4), '%' other wall (5), '=' player-only
// passage (6), '.' dot (1), 'o' big dot (2), '$' ten points (3), anything else floor; 'P'
// is the player's start, '1' to '4' the pursuers', all facing dir[i]. The tiles are those
// of the default set's first level.
inline LevelRecord MapLevel(const std::vector<std::string>& rows, const int16_t (&dir)[5]) {
    LevelRecord level;
    std::memset(&level, 0, sizeof level);
    std::string set = ReadFileBytes(std::string(BLUDISTE_GAME_DIR) + "/BLUDISTE.BLD");
    if (set.size() >= 2u * LevelRecordSize)
        std::memcpy(level.Tiles, set.data() + LevelRecordSize + 2, sizeof level.Tiles);
    level.Marker = LevelMarker;
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) {
            char ch = r < int(rows.size()) && c < int(rows[r].size()) ? rows[r][c] : '#';
            int code = MapCellCode(ch);
            level.Grid[r * 26 + c] = uint8_t(code < 0 ? CellFloor : code);
            int who = MapStartFigure(ch);
            if (who >= 0) level.Starts[who] = StartPosition{int16_t(8 + 24 * c), int16_t(40 + 24 * r), dir[who]};
        }
    return level;
}

// A fresh header with the given scores in rows 1 to 10 (names "Row 1" ...).
inline LevelSetHeader HeaderWithScores(const std::vector<int32_t>& scores) {
    DescrambleTexts();
    InitLevelSetHeader();
    LevelSetHeader header = CurrentLevelSetHeader;
    for (size_t i = 0; i < scores.size() && i < 10; ++i) {
        header.Scores[i].Score = scores[i];
        std::string name = "Row " + std::to_string(i + 1);
        std::memset(header.Scores[i].Name, 0, sizeof header.Scores[i].Name);
        header.Scores[i].Name[0] = uint8_t(name.size());
        std::memcpy(header.Scores[i].Name + 1, name.data(), name.size());
    }
    return header;
}

// The bytes of a level-set file: the header scrambled, then the levels.
inline std::string LevelSetBytes(LevelSetHeader header, const std::vector<LevelRecord>& levels) {
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const LevelRecord& level : levels) bytes.append(reinterpret_cast<const char*>(&level), sizeof level);
    return bytes;
}

// The header of a level-set file, descrambled.
inline LevelSetHeader ReadHeader(const std::string& path) {
    LevelSetHeader header;
    std::memset(&header, 0, sizeof header);
    std::string bytes = ReadFileBytes(path);
    std::memcpy(&header, bytes.data(), bytes.size() < sizeof header ? bytes.size() : sizeof header);
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
    return header;
}

// ---- pictures ----

using Shot = std::vector<uint8_t>;   // 640 x 480 colour indices

inline uint8_t ShotPixel(const Shot& shot, int x, int y) {
    return shot.size() == 640u * 480u ? shot[size_t(y) * 640 + size_t(x)] : 0xFF;
}

inline uint8_t TileColour(const LevelRecord& level, int tile, int x, int y) {
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        if (level.Tiles[tile][y * 12 + p * 3 + x / 8] & (0x80 >> (x % 8))) colour |= uint8_t(1 << p);
    return colour;
}

// Whether cell (c, r) of the picture shows exactly the level's tile.
inline bool CellShowsTile(const Shot& shot, const LevelRecord& level, int c, int r, int tile) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (ShotPixel(shot, 8 + 24 * c + x, 40 + 24 * r + y) != TileColour(level, tile, x, y)) return false;
    return true;
}

// Whether glyph code is drawn at (x, y) in colour: every pixel of the glyph is that colour
// and every other pixel of its 8 x 14 box is not (the plain style draws one row lower).
inline bool GlyphAt(const Shot& shot, int x, int y, uint8_t code, uint8_t colour) {
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c) {
            bool ink = TextFont[code * 14 + r] & (0x80 >> c);
            if ((ShotPixel(shot, x + c, y + r) == colour) != ink) return false;
        }
    return true;
}

// The characters of a status field at (x, y), width places, in blue digits on grey:
// '?' where the box holds neither a blank nor a digit.
inline std::string ReadNumberField(const Shot& shot, int x, int y, int width) {
    std::string text;
    for (int k = 0; k < width; ++k) {
        char found = '?';
        for (char ch : std::string(" 0123456789-"))
            if (GlyphAt(shot, x + 8 * k, y + 1, uint8_t(ch), 1)) { found = ch; break; }
        text += found;
    }
    return text;
}

// The number a status field shows, or -1 when it shows no number.
inline long FieldNumber(const Shot& shot, int x, int y, int width) {
    std::string text = ReadNumberField(shot, x, y, width);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text.find('?') != std::string::npos) return -1;
    return std::stol(text.substr(first));
}

constexpr int LevelFieldX = 78, DotsFieldX = 181, BestFieldX = 315, ScoreFieldX = 433, StatusFieldY = 12;

// How many life icons the lives box shows: icon i covers x 475 + 26 i to 498 + 26 i.
inline int LifeIcons(const Shot& shot) {
    int n = 0;
    for (int i = 1; i <= 5; ++i) {
        bool drawn = false;
        for (int y = 8; y < 32 && !drawn; ++y)
            for (int x = 475 + 26 * i; x < 499 + 26 * i && !drawn; ++x) drawn = ShotPixel(shot, x, y) != 7;
        if (drawn) ++n;
    }
    return n;
}

// ---- scripted runs ----

// From the start to the main menu: both title screens skipped, the menu faded in.

// The runner on dir with the script, ended by force after limitSeconds of real time
// (status 124 then); extra is added to the command line. Reentrant: each run gets its own
// work directory, made by the caller.
inline RunResult RunLimited(const std::string& dir, const std::string& work, const std::string& script,
                            int limitSeconds = 120, const std::string& extra = "") {
    RunResult result;
    result.out = work + "out/";
    std::string made = "mkdir -p '" + result.out + "'";
    if (std::system(made.c_str()) != 0) return result;
    WriteFileBytes(work + "script.txt", script);
    std::string cmd = "timeout -k 5 " + std::to_string(limitSeconds) + " '" + BLUDISTE_RUNNER + "' --dir '" + dir +
                      "' --script '" + work + "script.txt' --out '" + result.out + "' " + extra + " >'" + work +
                      "log.txt' 2>&1";
    int rc = std::system(cmd.c_str());
    result.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    result.log = ReadFileBytes(work + "log.txt");
    return result;
}

// ---- games ----

inline const std::string Walls(26, '#');

// The player next to the given cells of row 1, the pursuers shut in.
inline LevelRecord ShortLevel(const std::string& row1, int16_t playerDir) {
    return MapLevel({Walls, row1 + std::string(26 - row1.size(), '#'), Walls, "#1##2##3##4###############"},
                    {playerDir, DirLeft, DirLeft, DirLeft, DirLeft});
}

// A level with bytes that no tile or direction has, as an edited file may hold them: the
// codes 7 to 255 in the player's corridor, the player and pursuer 2 facing 0, pursuer 1
// facing 7, pursuer 3 off the cell corners.
inline const uint8_t ForeignCodes[8] = {7, 8, 9, 100, 128, 200, 254, 255};
inline LevelRecord LevelWithForeignBytes() {
    LevelRecord level =
        MapLevel({Walls, "#P.........o.....$......1#", Walls, "#2.....3............4.....#", Walls},
                 {0, 7, 0, DirRight, DirDown});
    for (int i = 0; i < 8; ++i) level.Grid[26 + 2 + i] = ForeignCodes[i];
    level.Starts[3] = StartPosition{21, 115, DirUp};
    return level;
}
// The same level as the game played it when a load made such bytes floor, missing
// starts and left.
inline LevelRecord ForeignBytesAsPlayed(LevelRecord level) {
    for (uint8_t& code : level.Grid)
        if (code > 6) code = 0;
    for (StartPosition& start : level.Starts)
        if (!IsCellCorner(start.X, start.Y)) start = StartPosition{0, 0, 0};
        else if (start.Direction < DirLeft || start.Direction > DirDown) start.Direction = DirLeft;
    return level;
}

// A low table, so that short games enter it; two rows of 10 for the order among equals.
inline const std::vector<int32_t> LowScores = {30, 25, 20, 15, 10, 10, 5, 4, 3, 2};

inline std::string GameDirWith(const std::string& setBytes) {
    std::string dir = MakeGameDirCopy();
    WriteFileBytes(dir + "BLUDISTE.BLD", setBytes);
    return dir;
}

// Text in the plain style (the name field of the high-score dialog) and in the shadowed
// style (a row of the table: 9 pixels a character, the ink one pixel right and down).
inline bool PlainTextAt(const Shot& shot, int x, int y, const std::string& bytes, uint8_t colour) {
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!GlyphAt(shot, x + 8 * int(i), y + 1, uint8_t(bytes[i]), colour)) return false;
    return true;
}
inline bool ShadowedTextAt(const Shot& shot, int x, int y, const std::string& bytes, uint8_t colour) {
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!GlyphAt(shot, x + 9 * int(i) + 1, y + 1, uint8_t(bytes[i]), colour)) return false;
    return true;
}
// Row i (0 to 9) of the table shows this name first.
inline bool TableRowShows(const Shot& shot, int i, const std::string& name) {
    uint8_t colour = uint8_t(15 - i < 9 ? 22 - i : 15 - i);
    return ShadowedTextAt(shot, 66, 128 + 16 * i, name, colour);
}

// A corridor along row 1 for the player (start in column 1, facing the wall on its left)
// and pursuer 1 (column 24, facing left), dots between them; pursuers 2 to 4 shut in
// cells of their own; one dot out of reach, so the level is never completed.
inline LevelRecord CorridorLevel() {
    return MapLevel({Walls,
                     "#P......................1#",
                     Walls,
                     "##2###3###4###############",
                     Walls,
                     "#####.####################"},
                    {DirLeft, DirLeft, DirLeft, DirLeft, DirLeft});
}
constexpr int CorridorDots = 23;

// Cells of row 1 that show neither the floor nor the dot: where figures stand.
inline std::vector<int> FigureCells(const Shot& shot, const LevelRecord& level) {
    std::vector<int> cells;
    for (int c = 1; c <= 24; ++c)
        if (!CellShowsTile(shot, level, c, 1, 0) && !CellShowsTile(shot, level, c, 1, 1)) cells.push_back(c);
    return cells;
}

inline bool ReadyBannerShown(const Shot& shot) {
    return ShotPixel(shot, 240, 224) == 2 && ShotPixel(shot, 400, 291) == 2 && ShotPixel(shot, 241, 250) == 0 &&
           ShotPixel(shot, 252, 250) == 15 && ShotPixel(shot, 254, 250) == 10 && ShotPixel(shot, 399, 250) == 0;
}

// Starts a new game and waits until the three ready banners are over.
inline const std::string NewGame = std::string(ToMainMenu) + "key s\nwait 6500\n";
