// Strings of the system: std::string holding code-page bytes in memory; in records a
// length-prefixed field of a fixed size (its maximum plus one length byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The text of a length-prefixed field of at most maxLength characters; a stored length
// above maxLength is cut to it, so no field can make a reader run past its end.
std::string FieldText(const uint8_t* field, size_t maxLength);
// Stores text into the field, cut to maxLength; the bytes after it become zero.
void SetFieldText(uint8_t* field, size_t maxLength, const std::string& text);

// The number in decimal with spaces in front up to width characters; a wider one whole.
std::string RightAligned(int32_t value, size_t width);
// The same for a box of width characters: a wider number (from an edited file) is cut
// to the box.
std::string RightAlignedInBox(int32_t value, size_t width);
