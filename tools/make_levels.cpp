// Builds the default level-set file from the level sources in assets/levels: a scrambled
// header (signature, protected title, the fresh score table), then one record per level.
//
//   make_levels OUT.BLD LEVEL.txt...
//
// A malformed source or a dot the player cannot reach fails the build, naming the line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/texts.h"
#include "records/level_set.h"
#include "tools/level_map.h"

namespace {

// Compiles level texts into records and writes them behind a freshly built header. ParseLevel
// takes a source through its parts in fixed order (level line, optional facing line, map, tiles),
// then tests the dots with PlayerReach; Parser carries the position that error messages name. Fail
// ends the process, so code after a check can rely on it, and since main parses all levels before
// it opens the output, a bad source leaves no new file behind.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot be read");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A fresh header as the program makes one, but with the title that protects the set
// against level saves: the levels that come with the game stay as they are.
void BuildHeader(LevelSetHeader& header) {
    // The texts are unscrambled before GetMessage is asked for the title. Only the caller's copy
    // is scrambled at the end, not CurrentLevelSetHeader itself.
    DescrambleTexts();
    InitLevelSetHeader();
    SetFieldText(CurrentLevelSetHeader.Title, TitleLength, GetMessage(MsgProtectedTitle));
    header = CurrentLevelSetHeader;
    Scramble(LevelSetSeed, reinterpret_cast<uint8_t*>(&header), sizeof header);
}

// 0 means no direction, which ParseLevel reports as a bad entry.
int16_t DirectionCode(const std::string& word) {
    if (word == "left") return 1;
    if (word == "right") return 2;
    if (word == "up") return 3;
    if (word == "down") return 4;
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A tile row is 12 bytes, 3 for each of the four planes, leftmost pixel in the top bit. Colour 5
// at x 10, y 2 sets bit 0x20 in byte 25 (plane 0) and byte 31 (plane 2). Bits are only added, so
// the tile must start out zeroed.
void SetPixel(TileBitmap& tile, int x, int y, int colour) {
    for (int p = 0; p < 4; ++p)
        if (colour & (1 << p)) tile[y * 12 + p * 3 + x / 8] |= uint8_t(0x80 >> (x % 8));
}

struct Parser {
    std::string path;
    std::vector<std::string> lines;
    // Index of the next line to take, which is also the 1-based number of the line just taken;
    // Where relies on that.
    size_t at = 0;

    std::string Where() const { return path + ":" + std::to_string(at); }
    // The next line that is neither blank nor a comment.
    std::string Next(const char* expected) {
        while (at < lines.size()) {
            const std::string& line = lines[at++];
            if (!line.empty() && line[0] != '#') return line;
        }
        Fail(path, std::string("ends where ") + expected + " was expected");
    }
    // Takes the line as it stands, for map and tile rows: a blank or '#' line among them is not
    // skipped but fails the caller's row check.
    std::string Raw(const char* expected) {
        if (at >= lines.size()) Fail(path, std::string("ends where ") + expected + " was expected");
        return lines[at++];
    }
};

void ParseLevel(const std::string& path, int number, LevelRecord& level) {
    Parser in{path, ReadLines(path)};
    // SetPixel needs the tiles zeroed, and a figure missing from the map keeps a start of all
    // zeros.
    std::memset(&level, 0, sizeof level);
    level.Marker = LevelMarker;

    std::string head = in.Next("the level line");
    if (head.rfind("level ", 0) != 0) Fail(in.Where(), "expected \"level N name\"");
    // atoi stops at the blank before the name and gives 0 for a word, which matches no level as
    // numbers start at 1.
    if (std::atoi(head.c_str() + 6) != number)
        Fail(in.Where(), "level number should be " + std::to_string(number));

    std::map<char, int16_t> facing;
    std::string line = in.Next("the map");
    if (line.rfind("facing", 0) == 0) {
        std::vector<std::string> words;
        size_t pos = 6;
        while (pos < line.size()) {
            size_t start = line.find_first_not_of(' ', pos);
            if (start == std::string::npos) break;
            // With no further blank, end is npos, and substr then runs to the end of the line.
            size_t end = line.find(' ', start);
            words.push_back(line.substr(start, end - start));
            pos = end == std::string::npos ? line.size() : end;
        }
        if (words.size() % 2 != 0) Fail(in.Where(), "facing wants pairs of a figure and a direction");
        for (size_t i = 0; i < words.size(); i += 2) {
            const std::string& who = words[i];
            int16_t dir = DirectionCode(words[i + 1]);
            if (who.size() != 1 || std::string("P1234").find(who[0]) == std::string::npos || dir == 0)
                Fail(in.Where(), "bad facing entry \"" + who + " " + words[i + 1] + "\"");
            // A figure named twice keeps its last direction.
            facing[who[0]] = dir;
        }
        line = in.Next("the map");
    }
    if (line != "map") Fail(in.Where(), "expected \"map\"");

    std::map<char, int> found;
    for (int r = 0; r < GridRows; ++r) {
        std::string row = in.Raw("a map row");
        if (row.size() != GridColumns + 2 || row.front() != '|' || row.back() != '|')
            Fail(in.Where(), "a map row is |26 cells| between two bars");
        for (int c = 0; c < GridColumns; ++c) {
            char ch = row[c + 1];
            int code = MapCellCode(ch);
            if (code < 0) Fail(in.Where(), std::string("unknown map character '") + ch + "'");
            if (MapStartFigure(ch) >= 0) {
                if (found.count(ch)) Fail(in.Where(), std::string("a second start ") + ch);
                // The cell index is kept here and turned into pixels later; the grid itself only
                // gets floor under the mark.
                found[ch] = r * GridColumns + c;
            }
            level.Grid[r * GridColumns + c] = uint8_t(code);
        }
    }
    for (auto& [who, dir] : facing)
        if (!found.count(who)) Fail(path, std::string("facing given for ") + who + ", not on the map");
    const char figures[5] = {'P', '1', '2', '3', '4'};
    // The place in figures is the place in Starts, the same number MapStartFigure gives.
    for (int i = 0; i < 5; ++i) {
        auto it = found.find(figures[i]);
        if (it == found.end()) continue;        // missing: drawn at random in the game
        if (!facing.count(figures[i])) Fail(path, std::string("no facing for ") + figures[i]);
        // Cells are 24 pixels apart from an origin of (8, 40): index 30 is column 4 of row 1,
        // giving X 104 and Y 64.
        level.Starts[i].X = int16_t(8 + 24 * (it->second % GridColumns));
        level.Starts[i].Y = int16_t(40 + 24 * (it->second / GridColumns));
        level.Starts[i].Direction = facing[figures[i]];
    }

    for (int k = 0; k < TileCount; ++k) {
        std::string title = in.Next("a tile");
        if (title.rfind("tile " + std::to_string(k), 0) != 0)
            Fail(in.Where(), "expected \"tile " + std::to_string(k) + "\"");
        for (int y = 0; y < 24; ++y) {
            std::string row = in.Raw("a tile row");
            if (row.size() != 24) Fail(in.Where(), "a tile row has 24 colour digits");
            for (int x = 0; x < 24; ++x) {
                int colour = HexDigit(row[x]);
                if (colour < 0) Fail(in.Where(), std::string("not a colour digit '") + row[x] + "'");
                SetPixel(level.Tiles[k], x, y, colour);
            }
        }
    }
    while (in.at < in.lines.size()) {
        // at moves on before the test so that Where names the offending line.
        const std::string& rest = in.lines[in.at++];
        if (!rest.empty() && rest[0] != '#') Fail(in.Where(), "text after the last tile");
    }

    // Every dot and ten-point cell must be reachable from every cell the player may start
    // on: his start, or with none given, any cell a random start may pick (codes 0-3).
    std::vector<int> starts;
    if (found.count('P')) starts.push_back(found['P']);
    else
        for (int k = 0; k < GridCells; ++k)
            if (level.Grid[k] < 4) starts.push_back(k);
    int dots = 0;
    // Ten-point cells (3) do not count here, though they must be reachable below.
    for (int k = 0; k < GridCells; ++k) dots += level.Grid[k] == 1 || level.Grid[k] == 2;
    if (dots == 0) Fail(path, "a level without dots is over before it starts");
    // One flood per start, because reach can differ between starts when walls split the map.
    for (int start : starts) {
        std::vector<bool> seen = PlayerReach(level.Grid, start);
        for (int k = 0; k < GridCells; ++k) {
            uint8_t code = level.Grid[k];
            if (code >= 1 && code <= 3 && !seen[k])
                Fail(path, "cell (" + std::to_string(k % GridColumns) + ", " +
                               std::to_string(k / GridColumns) + ") cannot be reached from cell (" +
                               std::to_string(start % GridColumns) + ", " +
                               std::to_string(start / GridColumns) + ")");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_levels OUT.BLD LEVEL.txt...\n");
        return 2;
    }
    std::vector<LevelRecord> levels(size_t(argc - 2));
    if (levels.size() > 255) Fail(argv[1], "a level set holds at most 255 levels");
    // A file's place on the command line is its level number, from 1.
    for (size_t i = 0; i < levels.size(); ++i) ParseLevel(argv[2 + i], int(i + 1), levels[i]);

    LevelSetHeader header;
    BuildHeader(header);
    std::string out = argv[1];
    std::string temp = out + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) Fail(temp, "cannot be created");
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1;
    for (const LevelRecord& level : levels) ok = ok && std::fwrite(&level, sizeof level, 1, f) == 1;
    // fclose stands first so that it runs even after a failed write; it can also fail itself when
    // buffered bytes cannot be stored.
    ok = std::fclose(f) == 0 && ok;
    // Only a completely written file replaces the old one.
    if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) Fail(out, "cannot be written");
    return 0;
}
