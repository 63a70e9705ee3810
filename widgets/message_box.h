// The one modal dialog: a dialog text under the common title, answered with OK or with
// yes and no; the screen under it is put back exactly when it closes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t MessageBoxTop = 214;

enum MessageBoxKind : uint8_t { AskYesNo = 0, Notice = 1 };
// Shows dialog text n, a question answered yes or no, or a notice closed with OK.
// Returns 1 for yes or OK, 0 for no.
uint8_t MessageBox(uint16_t n, MessageBoxKind kind);
// The same box for a body made at run time (code-page bytes), cut to the longest one
// whose box and saved background fit: 65 characters.
constexpr size_t MessageBoxBodyLength = 65;
uint8_t MessageBoxText(const std::string& body, MessageBoxKind kind);
