// Between the files of the SDL backend: the window, the audio device and the terminal.
#pragma once
#include <SDL.h>
#include <cstdint>

// Opens, shows or hides the window as the emulated display's mode asks.
void SdlFollowDisplayMode();
// Presents the picture when it changed (or always when forced); true when presented.
bool SdlPresent(bool force);
// The time of the last presentation (backend clock, µs) and whether a change waits.
uint64_t SdlLastPresentUs();
bool SdlPictureWaiting();
void SdlMarkPictureChanged();
// Window events, mouse events and the full-screen toggle.
void SdlHandleWindowEvent(const SDL_Event& event);
void SdlHandleMouseEvent(const SDL_Event& event);
void SdlToggleFullScreen();
void SdlCloseWindow();
// Gives the window the game's own icon.
void SdlSetWindowIcon(SDL_Window* window);

void SdlAudioOpen();
void SdlAudioClose();

// Writes the final text screen to the terminal.
void SdlWriteTextScreen();
