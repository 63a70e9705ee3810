// The picture library: the whole file held in chunks of 65535 bytes as one byte stream;
// pictures drawn by record number, and the sprite sheet of record 0.
#pragma once
#include <cstdint>

constexpr uint32_t LibraryChunkSize = 65535;
constexpr uint8_t LibraryChunkCount = 4;
constexpr uint32_t LibraryMaxSize = LibraryChunkCount * LibraryChunkSize;   // 262140
constexpr uint16_t SpriteImageSize = 360;

// The chunks (chunk k holds stream bytes 65535 k to 65535 k + 65534) and the number of
// stream bytes loaded; a stream position at or past LibraryLength is past the end.
extern uint8_t* LibraryChunk[LibraryChunkCount];
extern uint32_t LibraryLength;

// Reads ProgramDir + message 75 whole. False with ExitCode 2 when the file cannot be
// opened, 1 when it is larger than the four chunks can hold.
bool LoadPictureLibrary();
// Gives the chunks back (the end of the run, and before a second load).
void ReleasePictureLibrary();

// Draws record n (n >= 1) with its top left corner at (x, y): a one-colour picture in
// colour, transparent where its bits are 0; a 16-colour picture as stored, at x rounded
// down to a multiple of 8, replacing its whole rectangle. Nothing is drawn past the end
// of the library.
void DrawPicture(uint16_t x, uint16_t y, uint16_t n, uint8_t colour);

// The 360-byte SpriteImage of sprite n of the sheet (stream position 6 + 360 n, in the
// first chunk); a blank sprite when the library does not hold it.
const uint8_t* SpriteSheetImage(uint16_t n);
