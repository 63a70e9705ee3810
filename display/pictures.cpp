// The picture library: loading the file into its chunks, walking the records of the byte
// stream, drawing one-colour and 16-colour pictures, and the sprite sheet.
#include "display/pictures.h"

#include <new>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "display/planar.h"
#include "platform/pc/dos.h"
#include "platform/pc/vga.h"

uint8_t* LibraryChunk[LibraryChunkCount] = {};
uint32_t LibraryLength = 0;

namespace {


// Where the stream's bytes run out, reading stops; the caller draws nothing further.
bool StreamByte(uint32_t position, uint8_t& value) {
    if (position >= LibraryLength) return false;
    value = LibraryChunk[position / LibraryChunkSize][position % LibraryChunkSize];
    return true;
}

bool StreamWord(uint32_t position, uint16_t& value) {
    uint8_t low = 0, high = 0;
    if (!StreamByte(position, low) || !StreamByte(position + 1, high)) return false;
    value = uint16_t(low | (high << 8));
    return true;
}

struct RecordHeader {
    uint16_t width, height, planes;
};

bool ReadHeader(uint32_t position, RecordHeader& header) {
    return StreamWord(position, header.width) && StreamWord(position + 2, header.height) &&
           StreamWord(position + 4, header.planes);
}

// The stream position of record n's header: every record before it is stepped over by its
// size, 6 + width x height x planes taken as a 16-bit word.
bool FindRecord(uint16_t n, uint32_t& position) {
    position = 0;
    for (uint16_t i = 0; i < n; ++i) {
        RecordHeader header;
        if (!ReadHeader(position, header)) return false;
        uint32_t data = uint32_t(header.width) * header.height * header.planes;
        position += uint16_t(6 + data);
    }
    return true;
}

// Plane p of the display byte at offset becomes value exactly: a write of colour 0 through
// a full bit mask clears the plane's 8 pixels, a write of colour 15 through value sets its
// 1 bits. Each write follows a read that loads the latches.
void StorePlaneByte(uint16_t offset, uint8_t value) {
    VgaSetBitMask(0xFF);
    VgaRead(offset);
    VgaWrite(offset, 0);
    VgaSetBitMask(value);
    VgaRead(offset);
    VgaWrite(offset, 15);
}

} // namespace

void ReleasePictureLibrary() {
    for (uint8_t*& chunk : LibraryChunk) {
        delete[] chunk;
        chunk = nullptr;
    }
    LibraryLength = 0;
}

bool LoadPictureLibrary() {
    ReleasePictureLibrary();
    int file = OpenRetrying(GetMessage(MsgPictureLibraryFile), 0);
    if (file < 0) {
        ExitCode = 2;
        return false;
    }
    int64_t fileSize = DosFileSize(file);
    if (fileSize < 0) {
        DosClose(file);
        ExitCode = 2;
        return false;
    }
    // Four chunks are all the program keeps: a larger library does not fit its memory.
    if (fileSize > int64_t(LibraryMaxSize)) {
        DosClose(file);
        ExitCode = 1;
        return false;
    }
    // The stream is as long as the bytes that arrived, up to the first short read, so a
    // file that shrinks while it is read leaves no unread bytes inside the stream.
    uint32_t remaining = uint32_t(fileSize);
    bool complete = true;
    for (uint8_t k = 0; k < LibraryChunkCount && complete; ++k) {
        uint32_t size = remaining > LibraryChunkSize ? LibraryChunkSize : remaining;
        LibraryChunk[k] = new (std::nothrow) uint8_t[size ? size : 1];
        if (!LibraryChunk[k]) {
            DosClose(file);
            ReleasePictureLibrary();
            ExitCode = 1;
            return false;
        }
        int32_t got = size ? DosRead(file, LibraryChunk[k], size) : 0;
        if (got < 0) got = 0;
        LibraryLength += uint32_t(got);
        remaining -= size;
        complete = uint32_t(got) == size;
        if (remaining == 0) break;
    }
    DosClose(file);
    return true;
}

void DrawPicture(uint16_t x, uint16_t y, uint16_t n, uint8_t colour) {
    SetWriteMode(2);
    uint32_t position = 0;
    RecordHeader header;
    if (!FindRecord(n, position) || !ReadHeader(position, header)) return;
    position += 6;
    uint8_t value = 0;
    if (header.planes < 2) {
        for (uint16_t r = 0; r < header.height; ++r)
            for (uint16_t b = 0; b < header.width; ++b) {
                if (!StreamByte(position++, value)) return;
                DrawPattern(uint16_t(x + 8 * b), uint16_t(y + r), value, colour);
            }
        return;
    }
    uint16_t column = x / 8;
    for (uint16_t r = 0; r < header.height; ++r)
        for (uint8_t p = 0; p < 4; ++p) {
            VgaSetMapMask(uint8_t(1 << p));
            for (uint16_t b = 0; b < header.width; ++b) {
                if (!StreamByte(position++, value)) {
                    VgaSetMapMask(0x0F);
                    return;
                }
                StorePlaneByte(uint16_t((y + r) * BytesPerRow + column + b), value);
            }
        }
    VgaSetMapMask(0x0F);
}

const uint8_t* SpriteSheetImage(uint16_t n) {
    static const uint8_t blank[SpriteImageSize] = {};
    uint32_t start = 6 + uint32_t(SpriteImageSize) * n;
    uint32_t firstChunk = LibraryLength < LibraryChunkSize ? LibraryLength : LibraryChunkSize;
    if (start + SpriteImageSize > firstChunk) return blank;
    return LibraryChunk[0] + start;
}
