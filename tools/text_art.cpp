// The text art's lines, digits and sprite frames.
#include "tools/text_art.h"

#include <cstdio>
#include <fstream>

// Sprite sheets are checked while they are read: ReadLines loads the file as numbered lines, then
// ReadSpriteSheet walks them by index, taking one header and its rows per round. Problems go
// through Fail, which prints them and sets ArtFailed. Nothing here clears that flag, so one
// failure marks the whole run, while the bool results stop only the current read.
bool ArtFailed = false;

void Fail(const std::string& file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
    ArtFailed = true;
}

bool ReadLines(const std::string& file, std::vector<SourceLine>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(file, 0, "cannot be read");
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Binary mode leaves the '\r' of a CRLF ending in the text, where it would make a
        // 24-character row count as 25.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back({number, text});
    }
    return true;
}

int ColourOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int NumberAt(const std::string& text, size_t& pos) {
    int value = -1;
    // The cap ends the scan before int can overflow, so the value stays at or below 999999. A
    // longer number leaves pos on a digit, which fails the caller's test for ':'.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < 100000) {
        // The first digit replaces the -1 rather than extending it: "12" goes -1, 1, 12.
        value = (value < 0 ? 0 : value * 10) + (text[pos] - '0');
        ++pos;
    }
    return value;
}

bool ReadSpriteSheet(const std::string& file, std::vector<std::vector<std::string>>& frames) {
    std::vector<SourceLine> lines;
    if (!ReadLines(file, lines)) return false;
    // Cleared only once the file has been read; after a later error the frames completed so far
    // remain in it.
    frames.clear();
    size_t i = 0;
    while (i < lines.size()) {
        const SourceLine& line = lines[i];
        int expected = int(frames.size());
        // Once a frame is stored, a '#' line that is no sprite header is an error, but blank lines
        // between frames are still skipped.
        if (line.text.empty() || (line.text[0] == '#' && line.text.rfind("# sprite ", 0) != 0 &&
                                  expected == 0)) {
            ++i;   // blank lines, and a comment block before the first frame
            continue;
        }
        if (line.text.rfind("# sprite ", 0) != 0) {
            Fail(file, line.number, "expected \"# sprite N: what\"");
            return false;
        }
        size_t pos = 9;
        int n = NumberAt(line.text, pos);
        // Requiring n to equal the count of stored frames rejects gaps, repeats and a missing
        // number (-1) alike.
        if (n != expected || pos >= line.text.size() || line.text[pos] != ':') {
            Fail(file, line.number, "expected the header of sprite " + std::to_string(expected));
            return false;
        }
        if (n >= SpriteCount) {
            Fail(file, line.number, "more than " + std::to_string(SpriteCount) + " sprites");
            return false;
        }
        std::vector<std::string> rows;
        size_t j = i + 1;
        // Blank lines are not skipped inside a frame; one fails the width test.
        for (; j < lines.size() && int(rows.size()) < SpriteSide; ++j) {
            const std::string& row = lines[j].text;
            if (row.size() != size_t(SpriteSide)) {
                Fail(file, lines[j].number, "a sprite row has 24 characters");
                return false;
            }
            for (char c : row)
                if (c != '.' && ColourOf(c) < 0) {
                    Fail(file, lines[j].number, std::string("unknown character '") + c + "'");
                    return false;
                }
            rows.push_back(row);
        }
        if (int(rows.size()) != SpriteSide) {
            Fail(file, line.number, "sprite " + std::to_string(n) + " has fewer than 24 rows");
            return false;
        }
        frames.push_back(rows);
        i = j;
    }
    // Surplus frames were refused above, so this catches a sheet that ends early, an empty one
    // included.
    if (int(frames.size()) != SpriteCount) {
        Fail(file, 0, "has " + std::to_string(frames.size()) + " sprites, needs " +
                          std::to_string(SpriteCount));
        return false;
    }
    return true;
}
