// Between the files of the SDL backend: the window, the audio device and the terminal.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

#include "platform/host/host_settings.h"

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
bool SdlFullScreen();
void SdlCloseWindow();
// The window (null before it opens); whether the program shows it while the host has it
// minimised or hidden; whether it is shown without the keyboard.
SDL_Window* SdlWindow();
bool SdlWindowShown();
bool SdlWindowAsleep();
bool SdlWindowUnfocused();

// The window system: whether its OpenGL runs on a graphics card; the connection whose
// events the backend sleeps on (-1 when it cannot be waited on directly).
bool SdlOpenGlOnACard();
int SdlConnectionFd(SDL_Window* window);
// Whether the connection's library already read events that wait in its own queue (a
// present may wait for the server's answer and read what comes before it); asks nothing.
bool SdlConnectionHasQueued(SDL_Window* window);
// Watches the window system for the window's end from outside (the connection killed,
// the window destroyed by another program), which then ends the run as a close does.
void SdlWatchWindowSystem(SDL_Window* window);
[[noreturn]] void SdlWindowGone();
// The window's title, the legacy one (WM_NAME) too, right whatever the locale.
void SdlSetWindowTitle(SDL_Window* window, const char* utf8);

// The picture into the window (sdl_present.cpp): through the renderer's texture, or
// without a renderer into the window's surface. False when there is nothing to draw with.
bool SdlPresentOpen(SDL_Window* window, SDL_Renderer* renderer);
void SdlPresentClose();
// Shows what changed since the last present; false when nothing had.
bool SdlPresentChanges();
// The next present draws the whole window (resized, exposed, shown again).
void SdlPresentShowAll();
// Whole factors (the default) or filling the window with the right aspect.
void SdlToggleFill();
bool SdlFillMode();
void SdlSetFill(bool fill);
// A window point (as mouse events give it) to the picture pixel under it, clamped.
void SdlWindowToPicture(int wx, int wy, int& x, int& y);
// Paused, the picture is shown dimmed (by the host: display memory keeps it as it is).
void SdlPresentSetDimmed(bool dimmed);
// Gives the window the game's own icon.
void SdlSetWindowIcon(SDL_Window* window);

// The host's clock (the program's may run ahead of it within a frame), which the sound
// device follows.
uint64_t SdlHostClockUs();
// Sound is allowed from SdlAudioOpen to SdlAudioClose; the device itself is opened when
// the speaker sounds and closed after a second of silence (SdlAudioFollowSpeaker, at every
// pump; SdlAudioCloseDueUs says when, on the host's clock, for a wait to end by then).
// The host's pause (sdl_pause.cpp): the Pause key flips it; the window's focus lost holds
// it until the focus comes back, where the host settings leave that on (the default).
void SdlPauseKeyPressed();
void SdlPauseFocusChanged(bool lost);
void SdlPauseOnFocusLoss(bool on);
bool SdlHostPaused();
// The title and the dimmed picture follow paused.
void SdlShowPause(bool paused);
// A short notice in the title for two seconds (SdlTitleFollow takes it back when due).
void SdlTitleNotice(const std::string& text);
void SdlTitleFollow();
bool SdlTitleNoticeShown();

// The window's settings file (sdl_settings.cpp): read and put in force at the start; the
// values in force, which the window changes; written when they differ from the file.
void SdlLoadSettings();
HostSettings& SdlSettings();
void SdlSaveSettings();
// The window's size and place as they are now, kept for the file (not in full screen).
void SdlNoteWindowPlace();

// A game controller's event (sdl_pad.cpp): plugged in, out, a button, the stick.
void SdlPadHandleEvent(const SDL_Event& event);

void SdlAudioOpen();
void SdlAudioClose();
void SdlAudioFollowSpeaker(uint64_t nowUs);
uint64_t SdlAudioCloseDueUs();
// Quiet: the device plays silence and renders nothing; sounding again, it takes up the
// clock where it is then.
void SdlAudioSetQuiet(bool quiet);
// The volume (0 to 100 per cent) and mute, applied to the speaker's rendered samples.
void SdlAudioSetVolume(int percent, bool mute);

// Writes the final text screen to the terminal.
void SdlWriteTextScreen();
