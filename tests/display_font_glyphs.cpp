// The font table itself (its icon shapes are checked when it is built): the letters of the
// code page within their rows, box lines that join across cells, blanks and distinct glyphs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/font.h"

namespace {

const uint8_t* Glyph(int code) { return TextFont + code * 14; }

// The rows with ink, as the first and last (-1, -1 for a blank glyph).
void InkRows(int code, int& first, int& last) {
    first = last = -1;
    for (int r = 0; r < 14; ++r)
        if (Glyph(code)[r]) {
            if (first < 0) first = r;
            last = r;
        }
}

std::string Hex(int code) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%02X", code);
    return s;
}

// The capital and small letters of the code page beyond ASCII.
const uint8_t NationalCapitals[] = {0x80, 0x85, 0x86, 0x89, 0x8A, 0x8B, 0x8E, 0x8F, 0x90, 0x92, 0x95,
                                    0x97, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0xA5, 0xA6, 0xA7, 0xAB};
const uint8_t NationalSmall[] = {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x8C, 0x8D, 0x91, 0x93, 0x94,
                                 0x96, 0x98, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA8, 0xA9, 0xAA};
constexpr uint8_t SmallLWithAcute = 0x8D, SmallDWithCaron = 0x83;

// The small national letters but the l with an acute.
std::string SmallLetters() {
    std::string s;
    for (uint8_t c : NationalSmall)
        if (c != SmallLWithAcute) s += char(c);
    return s;
}

} // namespace

TEST(FontGlyphs, LettersStandInTheirRows) {
    // Capitals and digits in rows 3-10, their accents no higher than row 0; small letters
    // from row 2 (accents) or 3 (ascenders) down to row 12 (descenders). The acute of the
    // small l sits above its ascender, as a capital's does.
    struct Group { std::string codes; int top, bottom; } groups[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 3, 10},
        {std::string(std::begin(NationalCapitals), std::end(NationalCapitals)), 0, 10},
        {"abcdefghijklmnopqrstuvwxyz", 3, 12},
        {"acemnorsuvwxz", 5, 10},
        {"gpqy", 5, 12},
        {SmallLetters(), 2, 12},
        {std::string(1, char(SmallLWithAcute)), 0, 10},
    };
    for (const Group& g : groups)
        for (unsigned char c : g.codes) {
            int first, last;
            InkRows(c, first, last);
            EXPECT_GE(first, g.top) << "glyph " << Hex(c) << " reaches too high";
            EXPECT_LE(last, g.bottom) << "glyph " << Hex(c) << " reaches too low";
            EXPECT_GE(first, 0) << "glyph " << Hex(c) << " is blank";
        }
}

TEST(FontGlyphs, NationalLettersCarryTheirAccents) {
    // Each letter differs from its plain base letter above the base's own top row, that is
    // where its accent is (ď, ť and ľ carry theirs beside the ascender instead).
    struct Pair { uint8_t code; char base; } pairs[] = {
        {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x84, 'a'}, {0x85, 'D'}, {0x86, 'T'}, {0x87, 'c'},
        {0x88, 'e'}, {0x89, 'E'}, {0x8A, 'L'}, {0x8B, 'I'}, {0x8D, 'l'}, {0x8E, 'A'}, {0x8F, 'A'},
        {0x90, 'E'}, {0x91, 'z'}, {0x92, 'Z'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'O'}, {0x96, 'u'},
        {0x97, 'U'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0x9B, 'S'}, {0x9D, 'Y'}, {0x9E, 'R'},
        {0xA0, 'a'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'}, {0xA6, 'U'}, {0xA7, 'O'},
        {0xA8, 's'}, {0xA9, 'r'}, {0xAA, 'r'}, {0xAB, 'R'},
    };
    for (const Pair& p : pairs) {
        int baseTop, baseBottom;
        InkRows(uint8_t(p.base), baseTop, baseBottom);
        bool accent = false;
        for (int r = 0; r < baseTop; ++r) accent = accent || Glyph(p.code)[r] != 0;
        EXPECT_TRUE(accent) << "glyph " << Hex(p.code) << " has no accent over " << p.base;
        for (int r = baseTop; r < 14; ++r)
            EXPECT_EQ(Glyph(p.code)[r], Glyph(uint8_t(p.base))[r])
                << "glyph " << Hex(p.code) << " row " << r << " differs from " << p.base;
    }
}

TEST(FontGlyphs, LettersLeaveTheRightColumnForSpacing) {
    // Text cells have no gap: ink in the rightmost column would touch the next letter.
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    letters.append(std::begin(NationalCapitals), std::end(NationalCapitals));
    letters.append(std::begin(NationalSmall), std::end(NationalSmall));
    for (unsigned char c : letters) {
        if (c == SmallDWithCaron) continue;   // its apostrophe needs the room beside the stem
        for (int r = 0; r < 14; ++r)
            EXPECT_EQ(Glyph(c)[r] & 0x01, 0) << "glyph " << Hex(c) << " row " << r;
    }
}

TEST(FontGlyphs, PrintableGlyphsAreDistinct) {
    // A copied glyph left unedited shows as two characters looking alike.
    for (int a = 0x21; a <= 0xFE; ++a)
        for (int b = a + 1; b <= 0xFE; ++b)
            EXPECT_NE(std::memcmp(Glyph(a), Glyph(b), 14), 0) << Hex(a) << " and " << Hex(b) << " look alike";
}

TEST(FontGlyphs, BoxLinesMeetAtTheCellEdges) {
    // Which line leaves each edge: 0 none, 1 single, 2 double (up, down, left, right).
    struct Box { int code; int up, down, left, right; } boxes[] = {
        {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
        {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
        {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
        {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
        {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
        {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
        {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
        {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
        {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
        {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
    };
    // A vertical line as the top or bottom row shows it; a horizontal one as the bits of
    // an edge column, row 0 in bit 0.
    const uint8_t vertical[3] = {0x00, 0x18, 0x66};
    const uint16_t horizontal[3] = {0, 1 << 6, (1 << 5) | (1 << 7)};
    auto column = [](int code, int k) {
        uint16_t bits = 0;
        for (int r = 0; r < 14; ++r)
            if (Glyph(code)[r] & (0x80 >> k)) bits |= uint16_t(1 << r);
        return bits;
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(Hex(b.code));
        EXPECT_EQ(Glyph(b.code)[0], vertical[b.up]);
        EXPECT_EQ(Glyph(b.code)[13], vertical[b.down]);
        EXPECT_EQ(column(b.code, 0), horizontal[b.left]);
        EXPECT_EQ(column(b.code, 7), horizontal[b.right]);
    }
    // The halves of the integral sign meet, and the full block fills its cell.
    EXPECT_EQ(Glyph(0xF4)[13], Glyph(0xF5)[0]);
    EXPECT_NE(Glyph(0xF4)[13], 0);
    for (int r = 0; r < 14; ++r) EXPECT_EQ(Glyph(0xDB)[r], 0xFF);
}
