// The window's picture sent to a local X server through shared memory, without waiting
// for the server's answer (SDL's own window surface waits for it after every present).
#pragma once
#include <SDL.h>
#include <cstdint>

// Starts on the window's X connection; false where that cannot be had (another window
// system, a display over the network, no MIT-SHM, a visual that is not 24-bit
// TrueColor, the segment refused): then the window's own surface is used.
bool SdlXshmOpen(SDL_Window* window);
void SdlXshmClose();
// Room in shared memory for a whole window of width x height; false when there is none
// (then the presenter is closed).
bool SdlXshmFit(int width, int height);
// Sends the rectangles of pixels (0xRRGGBB, stride pixels a row, pixel (0, 0) the
// window's) to the window; asks nothing of the server.
void SdlXshmSend(const uint32_t* pixels, int stride, const SDL_Rect* rects, int count);
