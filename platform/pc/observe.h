// What tests and the automation runner may look at: the emulated state itself.
// The program never includes this.
#pragma once
#include <cstdint>

uint8_t VgaPlaneByte(int plane, uint16_t offset);   // plane 0-3 at offset 0-65535
uint8_t VgaCurrentMode();
// The displayed colour index of visible pixel (x, y): the planes' bits through the
// attribute mapping is the DAC register; this returns the plane value 0-15.
uint8_t VgaPixel(int x, int y);
const uint8_t* DacRegisters();               // 256 x 3 bytes, 6-bit components
// Text screen cells: character and attribute of (row, column); the cursor.
uint8_t TextScreenCharacter(int row, int column);
uint8_t TextScreenAttribute(int row, int column);
void TextScreenCursor(int& row, int& column);
// The mouse driver's state: installed, the show/hide counter, position, buttons, shape.
bool MouseInstalled();
int MouseCounter();
void MousePosition(int& x, int& y);
const uint8_t* MouseShape(int& hotX, int& hotY); // 64 bytes

// Every poll of the keyboard or the mouse the program has made since it started (where a
// recording's input is handed over).
uint64_t InputPollCount();
// Of those, the last ones in a row that found nothing (no key, no mouse change), time
// passing between them or not.
uint64_t EmptyInputPollsInARow();

// The picture as the user sees it: 640 x 480 pixels 0xRRGGBB through the attribute
// mapping and the DAC (6-bit components widened exactly), with the mouse pointer drawn
// over it when withPointer and the pointer is shown. In text mode: black (the text screen
// is read through TextScreenCharacter).
void ComposeFrame(uint32_t* rgb, bool withPointer);
