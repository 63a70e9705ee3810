// The one text-input control: a modal single-line editor at a screen position, with a
// number mode and the national letters of the key reader.
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t ExitCancelled = 0, ExitAccepted = 1, ExitClickedOutside = 2;

std::string EditLine(uint16_t x, uint16_t y, const std::string& text, uint8_t maxLength,
                     int32_t minValue, int32_t maxValue, bool numeric, bool composition,
                     uint8_t& exitReason);

// The text of the line being edited as it stands (empty when no edit runs): what a
// window close in the middle of the edit keeps.
std::string LineBeingEdited();
// Whether a text (not a number) is being typed in the editor at the moment.
bool TextBeingTyped();

// The text read as a signed 32-bit decimal number; anything that is not one reads as 0.
int32_t ParseNumber(const std::string& text);
