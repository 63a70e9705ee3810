// The one modal dialog: a dialog text under the common title, answered with OK or with
// yes and no; the screen under it is put back exactly when it closes.
#pragma once
#include <cstdint>

constexpr uint16_t MessageBoxTop = 214;

// Shows dialog text n; kind 0 asks a question (yes/no), any other kind is a notice.
// Returns 1 for yes or OK, 0 for no.
uint8_t MessageBox(uint16_t n, uint8_t kind);
