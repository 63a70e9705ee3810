// Builds the picture library OBRAZKY.OBR from its text art: the sprite sheet (record 0)
// and the pictures 1 and up. Any malformed source fails the build with its line named.
//
//   make_pictures OUTPUT SPRITES PICTURE...
//
// Sprites: "# sprite N: what" then 24 rows of 24 characters, '.' transparent and 0-9 A-F a
// palette colour; frames 0 to SpriteCount - 1, each exactly once, in order.
// Pictures, one file each: a first line "# picture N, 1 colour: what" (rows of '#' ink and
// '.' transparent) or "# picture N, 16 colours: what" (rows of 0-9 A-F), then the rows,
// all of one width, a multiple of 8. The numbers 1 to the highest must all be present.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/text_art.h"

namespace {

constexpr int SpriteImageSize = 360;
constexpr size_t RecordLimit = 65536;          // a record's size is a 16-bit word
constexpr size_t LibraryLimit = 4 * 65535;     // what the program can hold

void PutWord(std::vector<uint8_t>& out, size_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

// A SpriteImage: 72 bytes of mask (24 rows of 3), then 24 rows of planes 0-3, 3 bytes each.
void EncodeSprite(const std::vector<std::string>& rows, uint8_t* image) {
    for (int y = 0; y < SpriteSide; ++y)
        for (int x = 0; x < SpriteSide; ++x) {
            char c = rows[y][x];
            if (c == '.') continue;
            uint8_t bit = uint8_t(0x80 >> (x % 8));
            image[y * 3 + x / 8] |= bit;
            int colour = ColourOf(c);
            for (int p = 0; p < 4; ++p)
                if (colour & (1 << p)) image[72 + y * 12 + p * 3 + x / 8] |= bit;
        }
}

bool BuildSpriteSheet(const std::string& file, std::vector<uint8_t>& record) {
    std::vector<std::vector<std::string>> frames;
    if (!ReadSpriteSheet(file, frames)) return false;
    std::vector<uint8_t> sheet(size_t(SpriteCount) * SpriteImageSize, 0);
    for (int n = 0; n < SpriteCount; ++n) EncodeSprite(frames[size_t(n)], &sheet[size_t(n) * SpriteImageSize]);
    // The header only steps over the sheet: width x height x planes = 360 x count.
    PutWord(record, SpriteImageSize / 8);
    PutWord(record, SpriteCount * 8);
    PutWord(record, 1);
    record.insert(record.end(), sheet.begin(), sheet.end());
    return true;
}

bool BuildPicture(const std::string& file, int& number, std::vector<uint8_t>& record) {
    std::vector<SourceLine> lines;
    if (!ReadLines(file, lines)) return false;
    if (lines.empty() || lines[0].text.rfind("# picture ", 0) != 0) {
        Fail(file, 1, "expected \"# picture N, 1 colour: what\" or \"..., 16 colours: what\"");
        return false;
    }
    const std::string& header = lines[0].text;
    size_t pos = 10;
    number = NumberAt(header, pos);
    int planes = 0;
    if (header.compare(pos, 11, ", 1 colour:") == 0) planes = 1;
    if (header.compare(pos, 13, ", 16 colours:") == 0) planes = 4;
    if (number < 1 || planes == 0) {
        Fail(file, 1, "expected \"# picture N, 1 colour: what\" or \"..., 16 colours: what\"");
        return false;
    }
    std::vector<const SourceLine*> rows;
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(&lines[i]);
    while (!rows.empty() && rows.back()->text.empty()) rows.pop_back();
    if (rows.empty()) {
        Fail(file, 1, "has no rows");
        return false;
    }
    size_t width = rows[0]->text.size();
    if (width == 0 || width % 8 != 0) {
        Fail(file, rows[0]->number, "width " + std::to_string(width) + " is not a multiple of 8");
        return false;
    }
    size_t bytes = width / 8;
    size_t size = 6 + bytes * rows.size() * size_t(planes);
    if (size >= RecordLimit) {
        Fail(file, 1, "record of " + std::to_string(size) + " bytes; a record is below 65536");
        return false;
    }
    PutWord(record, bytes);
    PutWord(record, rows.size());
    PutWord(record, size_t(planes));
    for (const SourceLine* row : rows) {
        if (row->text.size() != width) {
            Fail(file, row->number, "row width differs from the first row's");
            return false;
        }
        for (char c : row->text) {
            bool known = planes == 1 ? (c == '#' || c == '.') : ColourOf(c) >= 0;
            if (!known) {
                Fail(file, row->number, std::string("unknown character '") + c + "'");
                return false;
            }
        }
        for (int p = 0; p < planes; ++p)
            for (size_t b = 0; b < bytes; ++b) {
                uint8_t value = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    char c = row->text[b * 8 + bit];
                    bool on = planes == 1 ? c == '#' : (ColourOf(c) & (1 << p)) != 0;
                    if (on) value |= uint8_t(0x80 >> bit);
                }
                record.push_back(value);
            }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT SPRITES PICTURE...\n");
        return 2;
    }
    std::vector<uint8_t> library;
    BuildSpriteSheet(argv[2], library);
    std::map<int, std::vector<uint8_t>> pictures;
    for (int i = 3; i < argc; ++i) {
        int number = 0;
        std::vector<uint8_t> record;
        if (!BuildPicture(argv[i], number, record)) continue;
        if (pictures.count(number)) {
            Fail(argv[i], 1, "picture " + std::to_string(number) + " is defined twice");
            continue;
        }
        pictures[number] = record;
    }
    int next = 1;
    for (auto& [number, record] : pictures) {
        if (number != next) {
            Fail("pictures", 0, "picture " + std::to_string(next) + " is missing");
            break;
        }
        library.insert(library.end(), record.begin(), record.end());
        ++next;
    }
    if (library.size() > LibraryLimit)
        Fail(argv[1], 0, "the library is larger than " + std::to_string(LibraryLimit) + " bytes");
    if (ArtFailed) return 1;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(library.data()), std::streamsize(library.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
