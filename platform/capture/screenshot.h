// The screenshot key: the picture as the player sees it, at 640 x 480 and without the
// game's mouse pointer, into a new PNG file
// snimek-0001.png, snimek-0002.png, ... in the game directory. No screen of the program
// uses the key (F12), so the host takes it.
#pragma once
#include <string>

// The host's key was pressed: the picture is written now (its file's name is returned),
// or, while a game is recorded, where the recording places it ("" then, and on a failure).
std::string ScreenshotKeyPressed();
// Writes the picture into the first free name, which name receives; false on a failure
// (told on the terminal).
bool WriteScreenshot(std::string& name);
