// The picture as the user sees it (640 x 480, pointer drawn), as a PNG file: the game's
// screenshots and the runner's shots are the same bytes for the same picture.
#pragma once
#include <string>

// Writes the picture to path; with exclusive, only as a new file (an existing one stays).
// False when it cannot be written.
bool WritePicturePng(const std::string& path, bool exclusive, bool withPointer = true);
