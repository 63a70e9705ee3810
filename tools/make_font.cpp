// Build-time generator: the text art of the font (assets/font.txt) to the TextFont table.
// Usage: make_font font.txt font_data.cpp. Fails on a malformed source, writing nothing.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/font_icons.h"

namespace {

// Reads the font art into one in-memory table, holds certain glyphs to fixed shapes, and prints
// the table as C++ source. ParseFont fills Font and HeaderLine, CheckFixedGlyphs reads both, and
// WriteTable prints Font, so main runs them in that order and stops at the first that fails.
// Parsing ends at its first error, while the glyph check goes on to report each offending glyph.
uint8_t Font[256 * GlyphRows];
int HeaderLine[256];   // where each glyph starts in the art, for messages
std::string SourceName;

bool Fail(int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", SourceName.c_str(), line, what.c_str());
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A glyph starts with "# 0xNN" (a name may follow); other "# " lines are comments.
// Rows are exactly 8 characters of '#' (ink) and '.'.
bool ParseFont(std::istream& in) {
    std::string text;
    // rows starts full and glyph at -1, so the first header passes the finished-glyph test and
    // must be 0x00.
    int lineNo = 0, glyph = -1, rows = GlyphRows, headerLine = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) continue;
        // Tested before the comment case, because a header also begins with "# ".
        if (text.rfind("# 0x", 0) == 0) {
            if (rows != GlyphRows)
                return Fail(headerLine, "glyph 0x" + text.substr(4, 2) + " before the previous one has 14 rows");
            // The length is tested first; a header cut short gives -1 and fails below instead of
            // being read past its end.
            int hi = text.size() >= 6 ? HexDigit(text[4]) : -1;
            int lo = text.size() >= 6 ? HexDigit(text[5]) : -1;
            if (hi < 0 || lo < 0 || (text.size() > 6 && text[6] != ' '))
                return Fail(lineNo, "a glyph header is \"# 0xNN name\"");
            int code = hi * 16 + lo;
            if (code != glyph + 1) {
                char expected[16];
                std::snprintf(expected, sizeof expected, "0x%02X", glyph + 1);
                return Fail(lineNo, "glyphs must come in code order; expected " + std::string(expected));
            }
            glyph = code;
            rows = 0;
            headerLine = HeaderLine[code] = lineNo;
            continue;
        }
        if (text.rfind("# ", 0) == 0 || text == "#") {
            if (glyph >= 0 && rows != GlyphRows)
                return Fail(lineNo, "a comment inside a glyph's rows");
            continue;
        }
        if (glyph < 0) return Fail(lineNo, "a pixel row before the first glyph header");
        if (rows == GlyphRows) return Fail(lineNo, "a glyph has 14 rows; this is a 15th");
        if (text.size() != 8) return Fail(lineNo, "a row is 8 pixels wide");
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k) {
            // The leftmost pixel is the top bit: "#..#...." gives 0x80 | 0x10 = 0x90.
            if (text[k] == '#') bits |= uint8_t(0x80 >> k);
            else if (text[k] != '.') return Fail(lineNo, std::string("unknown pixel '") + text[k] + "'");
        }
        // Rows lie glyph after glyph: row 3 of glyph 0x41 is byte 65 * 14 + 3 = 913.
        Font[glyph * GlyphRows + rows++] = bits;
    }
    if (glyph != 255) return Fail(lineNo, "the font has 256 glyphs; found " + std::to_string(glyph + 1));
    if (rows != GlyphRows) return Fail(headerLine, "the last glyph has fewer than 14 rows");
    return true;
}

// Leaves a glyph at its first wrong row but goes on to the next, so one run names all the glyphs
// to redraw. HeaderLine is filled for all 256 codes by then, since ParseFont accepts nothing less.
bool CheckFixedGlyphs() {
    bool good = true;
    for (const Icon& icon : Icons)
        for (int r = 0; r < GlyphRows; ++r)
            if (Font[icon.code * GlyphRows + r] != icon.rows[r]) {
                char what[64];
                std::snprintf(what, sizeof what, "icon glyph 0x%02X differs from its shape in row %d",
                              icon.code, r);
                good = Fail(HeaderLine[icon.code], what);
                break;
            }
    for (int code : Blanks)
        for (int r = 0; r < GlyphRows; ++r)
            if (Font[code * GlyphRows + r] != 0) {
                char what[48];
                std::snprintf(what, sizeof what, "glyph 0x%02X must be blank", code);
                good = Fail(HeaderLine[code], what);
                break;
            }
    return good;
}

bool WriteTable(const std::string& path) {
    std::ostringstream out;
    // The array size is written out as 256 glyphs of 14 rows, 3584 bytes, and has to change with
    // GlyphRows.
    out << "// Generated from assets/font.txt by tools/make_font; edit the art, not this.\n"
           "#include \"display/font.h\"\n\n"
           "const uint8_t TextFont[3584] = {\n";
    char item[8];
    for (int c = 0; c < 256; ++c) {
        out << "   ";
        for (int r = 0; r < GlyphRows; ++r) {
            std::snprintf(item, sizeof item, " 0x%02X,", Font[c * GlyphRows + r]);
            out << item;
        }
        std::snprintf(item, sizeof item, "%02X", c);
        out << "  // " << item << "\n";
    }
    out << "};\n";
    // The table goes to a temporary file, and the inner block closes it before the rename, so a
    // failed write leaves the old output in place.
    std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary);
        file << out.str();
        if (!file.flush()) return Fail(0, "cannot write " + temp);
    }
    return std::rename(temp.c_str(), path.c_str()) == 0 || Fail(0, "cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_font font.txt font_data.cpp\n");
        return 2;
    }
    SourceName = argv[1];
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        Fail(0, "cannot read the font art");
        return 1;
    }
    if (!ParseFont(in) || !CheckFixedGlyphs()) return 1;
    return WriteTable(argv[2]) ? 0 : 1;
}
