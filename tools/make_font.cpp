// Build-time generator: the text art of the font (assets/font.txt) to the TextFont table.
// Usage: make_font font.txt font_data.cpp. Fails on a malformed source, writing nothing.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int GlyphRows = 14;

// The icon glyphs are fixed shapes that the screens draw by code; a change to one is a
// mistake in the art.
struct Icon { int code; uint8_t rows[GlyphRows]; };
const Icon Icons[] = {
    {0x01, {0x10, 0x30, 0x70, 0xFF, 0xFF, 0x70, 0x30, 0x10}},
    {0x1B, {0x10, 0x30, 0x70, 0xFF, 0xFF, 0x70, 0x30, 0x10}},
    {0x02, {0xFF, 0x81, 0x83, 0x87, 0x8F, 0x9F, 0xBF, 0xFF}},
    {0x1C, {0xFF, 0x81, 0x83, 0x87, 0x8F, 0x9F, 0xBF, 0xFF}},
    {0x04, {0x00, 0x10, 0x38, 0x6D, 0xC7, 0x8F}},
    {0x05, {0x3E, 0x63, 0xC0, 0xC0, 0xCC, 0x6E, 0x3F, 0x0E, 0x0C}},
    {0x06, {0x08, 0x0C, 0x0E, 0xFF, 0xFF, 0x0E, 0x0C, 0x08}},
    {0x1A, {0x08, 0x0C, 0x0E, 0xFF, 0xFF, 0x0E, 0x0C, 0x08}},
    {0x08, {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18, 0x18}},
    {0x09, {0xFF, 0x81, 0xA5, 0x99, 0x99, 0xA5, 0x81, 0xFF}},
    {0x0B, {0x30, 0x18, 0x0C, 0x06, 0x0C, 0x58, 0x70, 0x78}},
    {0x0C, {0x38, 0x38, 0x38, 0xFE, 0x82, 0xFE, 0xFE, 0x54, 0xAA}},
    {0x0D, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x7E, 0x3C, 0x18}},
    {0x19, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x7E, 0x3C, 0x18}},
    {0x0E, {0x00, 0x00, 0x7F, 0x63, 0x7F, 0x63, 0x63, 0x63, 0x63, 0x67, 0xE7, 0xE6, 0xC0}},
    {0x0F, {0x00, 0x00, 0x00, 0x18, 0x18, 0xDB, 0x3C, 0xE7, 0x3C, 0xDB, 0x18, 0x18}},
    {0x10, {0x3F}},
    {0x11, {0x07}},
    {0x12, {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {0x13, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80}},
    {0x14, {0x00, 0x03, 0x06, 0x8C, 0xD8, 0x70, 0x20}},
    {0x15, {0x00, 0x63, 0x36, 0x1C, 0x1C, 0x36, 0x63}},
    {0x16, {0x7C, 0xFE, 0x92, 0x92, 0xFE, 0xC6, 0x7C}},
    {0x17, {0x00, 0xFF, 0x85, 0xA1, 0xAD, 0x81, 0xFF}},
    {0x18, {0x00, 0x00, 0x00, 0x00, 0x7E, 0xDB, 0x3C, 0x7E, 0x66, 0x7E}},
    {0x1D, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}},
    {0x1E, {0x18, 0x2C, 0x7E, 0x5F, 0x4E, 0x44, 0x60, 0xF0}},
    {0x1F, {0x07, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x07}},
    {0x7F, {0x00, 0x00, 0x00, 0x7E, 0xC3, 0xDB, 0xD3, 0xD3, 0xDB, 0xC3, 0x7E}},
    {0xFE, {0x00, 0x00, 0x00, 0x08, 0x0C, 0xFE, 0xFF, 0xFF, 0xFE, 0x0C, 0x08}},
};
const int Blanks[] = {0x00, 0x03, 0x07, 0x0A, 0x20, 0xFF};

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
    int lineNo = 0, glyph = -1, rows = GlyphRows, headerLine = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) continue;
        if (text.rfind("# 0x", 0) == 0) {
            if (rows != GlyphRows)
                return Fail(headerLine, "glyph 0x" + text.substr(4, 2) + " before the previous one has 14 rows");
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
            if (text[k] == '#') bits |= uint8_t(0x80 >> k);
            else if (text[k] != '.') return Fail(lineNo, std::string("unknown pixel '") + text[k] + "'");
        }
        Font[glyph * GlyphRows + rows++] = bits;
    }
    if (glyph != 255) return Fail(lineNo, "the font has 256 glyphs; found " + std::to_string(glyph + 1));
    if (rows != GlyphRows) return Fail(headerLine, "the last glyph has fewer than 14 rows");
    return true;
}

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
