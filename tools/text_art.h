// Reading the text art of assets/: numbered source lines, the palette digits, and the
// sprite sheet's frames, for the generators of the picture library and of the icon. A
// malformed source is told on stderr as file:line: what, and fails the generator.
#pragma once
#include <string>
#include <vector>

constexpr int SpriteCount = 36;
constexpr int SpriteSide = 24;

struct SourceLine {
    int number;
    std::string text;
};

// Set once anything was told through Fail.
extern bool ArtFailed;
void Fail(const std::string& file, int line, const std::string& what);
bool ReadLines(const std::string& file, std::vector<SourceLine>& lines);
// The palette colour of a digit 0-9 A-F; -1 for anything else.
int ColourOf(char c);
// The number at text[pos...] up to a non-digit (pos moves past it); -1 when there is none.
int NumberAt(const std::string& text, size_t& pos);

// The sprite sheet: "# sprite N: what" then 24 rows of 24 characters ('.' transparent,
// 0-9 A-F a colour), frames 0 to SpriteCount - 1, each once and in order; a comment block
// may come before the first. frames[n] holds the rows of frame n.
bool ReadSpriteSheet(const std::string& file, std::vector<std::vector<std::string>>& frames);
