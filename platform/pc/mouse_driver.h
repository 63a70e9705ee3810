// The mouse driver: one call per driver function the program uses. The pointer is drawn
// by the platform over the picture when it is presented, never into display memory.
#pragma once
#include <cstdint>

// Function 0: reset. 0xFFFF when a driver is installed (pointer hidden, counter -1,
// limits 640 x 480), 0 when none answers.
uint16_t MouseReset();
// Functions 1 and 2: show and hide requests; they nest (the counter never exceeds 0).
void MouseShow();
void MouseHide();
// Function 3: position (0-639, 0-479) and button mask (bit 0 left, 1 right, 2 middle).
void MouseGetState(uint16_t& x, uint16_t& y, uint16_t& buttons);
// Function 4: place the pointer.
void MouseSetPosition(uint16_t x, uint16_t y);
// Function 9: pointer shape, 16 words of screen mask then 16 words of pointer mask
// (little-endian, bit 15 leftmost), with its hot spot.
void MouseSetShape(int16_t hotX, int16_t hotY, const uint8_t masks[64]);
// Functions 0Fh and 13h: speed and double-speed threshold (the pointer follows the host
// cursor absolutely, so these are recorded and change nothing).
void MouseSetRatio(uint16_t horizontal, uint16_t vertical);
void MouseSetDoubleSpeed(uint16_t threshold);
