// The picture library: loading into chunks, walking records across chunk ends, drawing
// one-colour and 16-colour pictures, a library that ends early, and the built file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/texts.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"
#include "shell/program.h"
#include "tests/test_support.h"

namespace {

std::string Word(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string Header(uint16_t width, uint16_t height, uint16_t planes) {
    return Word(width) + Word(height) + Word(planes);
}

// A record 0 that puts the next record's header at stream position `at` (at >= 6).
std::string PaddingRecord(uint32_t at) {
    return Header(1, uint16_t(at - 6), 1) + std::string(at - 6, '\x5A');
}

// A 16 x 5 one-colour picture and a 16 x 3 16-colour picture with every colour in it.
const std::string MonoData("\xF0\x0F" "\x81\x42" "\xAA\x55" "\x00\xFF" "\x3C\xC3", 10);
std::string MonoPicture() { return Header(2, 5, 1) + MonoData; }
std::string ColourPicture() {
    std::string data;
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 4; ++p)
            for (int b = 0; b < 2; ++b) {
                uint8_t bits = 0;
                for (int k = 0; k < 8; ++k) {
                    int colour = (r * 16 + b * 8 + k) % 16;
                    if (colour & (1 << p)) bits |= uint8_t(0x80 >> k);
                }
                data += char(bits);
            }
    return Header(2, 3, 4) + data;
}
uint8_t ColourPictureAt(int x, int r) { return uint8_t((r * 16 + x) % 16); }
bool MonoInk(int x, int r) { return (uint8_t(MonoData[r * 2 + x / 8]) & (0x80 >> (x % 8))) != 0; }

bool LoadLibrary(const std::string& bytes) {
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "OBRAZKY.OBR", bytes);
    ProgramDir = dir;
    DescrambleTexts();
    ExitCode = 0;
    return LoadPictureLibrary();
}

void FreshScreen(uint8_t background) {
    VgaSetMode(0x12);
    InitGraphics();
    FillRect(0, 0, 639, 479, background);
}

std::vector<uint8_t> Region(int x0, int y0, int w, int h) {
    std::vector<uint8_t> pixels;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) pixels.push_back(VgaPixel(x, y));
    return pixels;
}

uint8_t StreamAt(uint32_t p) { return LibraryChunk[p / LibraryChunkSize][p % LibraryChunkSize]; }

TEST(PictureLibrary, ChunksFollowTheFileSize) {
    struct Case { uint32_t size; bool loaded; uint8_t exitCode; int chunks; } cases[] = {
        {0, true, 0, 1},
        {100, true, 0, 1},
        {65535, true, 0, 1},
        {65536, true, 0, 2},
        {131071, true, 0, 3},
        {262140, true, 0, 4},
        {262141, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\0');
        for (uint32_t i = 0; i < c.size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
        EXPECT_EQ(LoadLibrary(bytes), c.loaded);
        EXPECT_EQ(ExitCode, c.exitCode);
        if (!c.loaded) {
            EXPECT_EQ(LibraryChunk[0], nullptr);
            continue;
        }
        EXPECT_EQ(LibraryLength, c.size);
        for (int k = 0; k < LibraryChunkCount; ++k)
            EXPECT_EQ(LibraryChunk[k] != nullptr, k < c.chunks) << "chunk " << k;
        // Stream position P is byte P mod 65535 of chunk P div 65535.
        for (uint32_t p : {0u, 65534u, 65535u, 65536u, 131070u, c.size - 1}) {
            if (p < c.size) {
                EXPECT_EQ(StreamAt(p), uint8_t(bytes[p])) << "position " << p;
            }
        }
    }
}

TEST(PictureLibrary, MissingFileIsExitCodeTwo) {
    ProgramDir = MakeScratchDir();
    DescrambleTexts();
    ExitCode = 0;
    EXPECT_FALSE(LoadPictureLibrary());
    EXPECT_EQ(ExitCode, 2);
}

// A picture drawn from a record whose header or data straddles a chunk end, or that
// starts a chunk, looks the same as the same picture drawn from the start of the stream.
TEST(DrawPicture, RecordsAcrossChunkEnds) {
    struct Case { const char* what; uint32_t at; bool colour; } cases[] = {
        {"header across the end", 65533, false},
        {"data across the end", 65530, false},
        {"16-colour data across the end", 65521, true},
        {"record starting the second chunk", 65535, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string picture = c.colour ? ColourPicture() : MonoPicture();
        ASSERT_TRUE(LoadLibrary(Header(0, 0, 0) + picture));
        FreshScreen(9);
        DrawPicture(40, 30, 1, 14);
        std::vector<uint8_t> want = Region(32, 28, 32, 10);

        ASSERT_TRUE(LoadLibrary(PaddingRecord(c.at) + picture));
        FreshScreen(9);
        DrawPicture(40, 30, 1, 14);
        EXPECT_EQ(Region(32, 28, 32, 10), want);
    }
    // A record that ends exactly at the end of the first chunk: the next record is read
    // from the start of the second.
    std::string mono = MonoPicture();
    ASSERT_TRUE(LoadLibrary(PaddingRecord(65535 - uint32_t(mono.size())) + mono + ColourPicture()));
    FreshScreen(9);
    DrawPicture(40, 30, 2, 14);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(VgaPixel(40 + x, 30 + r), ColourPictureAt(x, r));
}

TEST(DrawPicture, OneColourStartsAtAnyColumnAndKeepsTheBackground) {
    ASSERT_TRUE(LoadLibrary(Header(0, 0, 0) + MonoPicture()));
    for (int x : {0, 3, 13, 624}) {
        SCOPED_TRACE(x);
        FreshScreen(2);
        DrawPicture(uint16_t(x), 50, 1, 12);
        for (int r = -1; r <= 5; ++r)
            for (int dx = -1; dx <= 16; ++dx) {
                int px = x + dx;
                if (px < 0 || px > 639) continue;
                bool ink = r >= 0 && r < 5 && dx >= 0 && dx < 16 && MonoInk(dx, r);
                EXPECT_EQ(VgaPixel(px, 50 + r), ink ? 12 : 2) << "at " << dx << ", " << r;
            }
    }
}

TEST(DrawPicture, SixteenColourIsByteAlignedAndCoversItsRectangle) {
    ASSERT_TRUE(LoadLibrary(Header(0, 0, 0) + ColourPicture()));
    for (int x : {0, 3, 7, 8}) {
        SCOPED_TRACE(x);
        FreshScreen(9);
        DrawPicture(uint16_t(x), 100, 1, 15);
        int x0 = x / 8 * 8;
        for (int r = -1; r <= 3; ++r)
            for (int px = 0; px < 32; ++px) {
                bool inside = r >= 0 && r < 3 && px >= x0 && px < x0 + 16;
                // Colour 0 pixels replace the background too.
                EXPECT_EQ(VgaPixel(px, 100 + r), inside ? ColourPictureAt(px - x0, r) : 9)
                    << "at " << px << ", " << r;
            }
    }
}

// The title's logo: the dark copy four pixels down and right, the light copy over it.
TEST(DrawPicture, ShadowedLogo) {
    ASSERT_TRUE(LoadLibrary(Header(0, 0, 0) + MonoPicture()));
    FreshScreen(0);
    DrawPicture(204, 104, 1, 8);
    DrawPicture(200, 100, 1, 14);
    for (int y = 98; y < 112; ++y)
        for (int x = 198; x < 222; ++x) {
            auto ink = [](int dx, int r) { return dx >= 0 && dx < 16 && r >= 0 && r < 5 && MonoInk(dx, r); };
            uint8_t want = ink(x - 200, y - 100) ? 14 : ink(x - 204, y - 104) ? 8 : 0;
            EXPECT_EQ(VgaPixel(x, y), want) << "at " << x << ", " << y;
        }
}

// A library that ends early draws what it holds and nothing past its end.
TEST(DrawPicture, LibraryEndingEarly) {
    std::string whole = Header(0, 0, 0) + MonoPicture();
    struct Case { const char* what; std::string bytes; uint16_t n; int rowsDrawn; } cases[] = {
        {"data cut after two rows", whole.substr(0, 12 + 4), 1, 2},
        {"header cut", whole.substr(0, 9), 1, 0},
        {"record past the end", whole, 2, 0},
        {"record far past the end", whole, 60000, 0},
        {"empty library", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadLibrary(c.bytes));
        FreshScreen(2);
        DrawPicture(16, 60, c.n, 12);
        for (int r = 0; r < 5; ++r)
            for (int dx = 0; dx < 16; ++dx) {
                bool ink = r < c.rowsDrawn && MonoInk(dx, r);
                EXPECT_EQ(VgaPixel(16 + dx, 60 + r), ink ? 12 : 2) << "at " << dx << ", " << r;
            }
    }
}

TEST(SpriteSheetImage, SpritesOfTheFirstChunkOrBlank) {
    std::string sheet = Header(45, 16, 1);
    for (int i = 0; i < 2 * 360; ++i) sheet += char(i % 251 + 1);
    struct Case { std::string bytes; uint16_t n; bool present; } cases[] = {
        {sheet, 0, true},
        {sheet, 1, true},
        {sheet.substr(0, 6 + 360 + 359), 1, false},   // one byte short
        {sheet, 2, false},
        {sheet, 181, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(LoadLibrary(c.bytes));
        const uint8_t* image = SpriteSheetImage(c.n);
        ASSERT_NE(image, nullptr);
        for (int i = 0; i < SpriteImageSize; ++i) {
            uint8_t want = c.present ? uint8_t(c.bytes[6 + 360 * c.n + i]) : 0;
            ASSERT_EQ(image[i], want) << "byte " << i;
        }
    }
}

// The built library: records 0 to 11 and nothing more, each picture the size its screen
// leaves for it.
struct Record { uint16_t width, height, planes; size_t data; };

std::vector<Record> BuiltRecords(std::string& bytes, size_t& end) {
    bytes = ReadFileBytes(std::string(BLUDISTE_GAME_DIR) + "/OBRAZKY.OBR");
    std::vector<Record> records;
    size_t p = 0;
    while (p + 6 <= bytes.size()) {
        auto word = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
        Record r{word(p), word(p + 2), word(p + 4), p + 6};
        records.push_back(r);
        p += uint16_t(6 + r.width * r.height * r.planes);
    }
    end = p;
    return records;
}

struct Box { int n, x, y; const char* where; };
struct Rect { int x1, y1, x2, y2; };
bool Overlap(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

TEST(BuiltPictureLibrary, HoldsEveryRecordTheScreensDraw) {
    std::string bytes;
    size_t end = 0;
    std::vector<Record> records = BuiltRecords(bytes, end);
    ASSERT_EQ(records.size(), 12u);
    EXPECT_EQ(end, bytes.size()) << "bytes after the last record";
    EXPECT_LE(bytes.size(), size_t(LibraryMaxSize));
    EXPECT_EQ(records[0].width * records[0].height * records[0].planes, 360u * 36);
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(records[n].planes, n == 3 ? 4 : 1) << "picture " << n;
    // The board filler covers the well exactly.
    EXPECT_EQ(records[11].width * 8, 624);
    EXPECT_EQ(records[11].height, 432);

    auto rect = [&](const Box& b) {
        const Record& r = records[size_t(b.n)];
        return Rect{b.x, b.y, b.x + r.width * 8 - 1, b.y + r.height - 1};
    };
    // Each screen: its pictures, and what else it draws that a picture must leave free.
    struct Screen { const char* name; std::vector<Box> boxes; std::vector<Rect> keepFree; Rect inside; } screens[] = {
        {"title", {{1, 228, 148, "logo"}, {1, 232, 152, "shadow"}},
         {{0, 60, 639, 101}, {0, 370, 639, 411}}, {0, 0, 639, 479}},
        {"menu", {{4, 160, 14, ""}, {5, 24, 86, ""}, {6, 264, 118, ""}, {7, 504, 110, ""},
                  {8, 384, 106, ""}, {9, 48, 256, ""}, {10, 496, 260, ""}},
         {{195, 213, 444, 447}, {0, 453, 639, 467}}, {6, 6, 633, 473}},
        {"exit", {{4, 160, 240, ""}}, {{0, 36, 639, 223}, {0, 304, 639, 317}}, {0, 0, 639, 479}},
        {"high scores", {{3, 24, 328, "left"}, {3, 560, 328, "right"}},
         {{43, 83, 596, 305}, {106, 346, 533, 429}}, {6, 6, 633, 473}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        for (size_t i = 0; i < s.boxes.size(); ++i) {
            Rect a = rect(s.boxes[i]);
            SCOPED_TRACE(s.boxes[i].n);
            EXPECT_TRUE(a.x1 >= s.inside.x1 && a.y1 >= s.inside.y1 && a.x2 <= s.inside.x2 &&
                        a.y2 <= s.inside.y2);
            for (const Rect& k : s.keepFree) EXPECT_FALSE(Overlap(a, k));
            // The two copies of the logo are meant to overlap; different pictures are not.
            for (size_t j = i + 1; j < s.boxes.size(); ++j) {
                if (s.boxes[j].n != s.boxes[i].n) {
                    EXPECT_FALSE(Overlap(a, rect(s.boxes[j])));
                }
            }
        }
    }
}

// The 16-colour trophy replaces its whole rectangle: its edge must be the high-score
// screen's background colour 5, or a box would show around it.
TEST(BuiltPictureLibrary, ColourPictureEdgesMatchTheirBackground) {
    std::string bytes;
    size_t end = 0;
    std::vector<Record> records = BuiltRecords(bytes, end);
    ASSERT_GE(records.size(), 4u);
    const Record& r = records[3];
    auto colour = [&](int x, int y) {
        int c = 0;
        for (int p = 0; p < 4; ++p) {
            uint8_t b = uint8_t(bytes[r.data + (y * 4 + p) * r.width + x / 8]);
            if (b & (0x80 >> (x % 8))) c |= 1 << p;
        }
        return c;
    };
    int w = r.width * 8, h = r.height;
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(colour(x, 0), 5) << x;
        EXPECT_EQ(colour(x, h - 1), 5) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(colour(0, y), 5) << y;
        EXPECT_EQ(colour(w - 1, y), 5) << y;
    }
}

// Every frame of the sheet shows something, and no colour bit lies outside its mask
// (such a bit would be ORed into the background around the figure).
TEST(BuiltPictureLibrary, SpriteFramesAreDrawnInsideTheirMasks) {
    std::string bytes;
    size_t end = 0;
    std::vector<Record> records = BuiltRecords(bytes, end);
    ASSERT_FALSE(records.empty());
    for (int n = 0; n < 36; ++n) {
        const uint8_t* image = reinterpret_cast<const uint8_t*>(bytes.data()) + 6 + 360 * n;
        int covered = 0;
        for (int y = 0; y < 24; ++y)
            for (int b = 0; b < 3; ++b) {
                uint8_t mask = image[y * 3 + b];
                for (int k = 0; k < 8; ++k) covered += (mask >> k) & 1;
                for (int p = 0; p < 4; ++p)
                    EXPECT_EQ(image[72 + y * 12 + p * 3 + b] & ~mask, 0)
                        << "sprite " << n << " row " << y;
            }
        EXPECT_GE(covered, 12) << "sprite " << n;
    }
}

} // namespace
