// The mouse: presence, the two pointer shapes, nested show and hide, polling.
#pragma once
#include <cstdint>

extern bool PointerVisible;

// The two pointer shapes: 16 words of screen mask, then 16 words of pointer mask
// (64 bytes, little-endian, bit 15 the leftmost pixel), with their hot spots.
extern const uint8_t* const FigurePointer;
extern const uint8_t* const ArrowPointer;
constexpr int16_t FigurePointerHotX = 8, FigurePointerHotY = 8;
constexpr int16_t ArrowPointerHotX = 1, ArrowPointerHotY = 1;

bool InitMouse();
void SetPointerShape(uint8_t shape);   // 0 FigurePointer, else ArrowPointer
void UseArrowPointer();
void UseFigurePointer();
void PointerOn(bool show);
void SetPointerVisible(bool show);
void GetMouseState(uint16_t& x, uint16_t& y, uint16_t& buttons);
