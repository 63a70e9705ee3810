// A PNG file of 8-bit pixels, for the pictures of the game and the runner and for the
// game's icon.
#pragma once
#include <cstdint>
#include <cstdio>

// Rows of 8-bit RGB (or RGBA with alpha) pixels from the top as a PNG into f, which it
// closes; false when libpng or the file fails.
bool WritePngRows(std::FILE* f, int width, int height, bool alpha, const uint8_t* pixels);
