// Between the files of the web backend, and its page side (web_page.js): what the page's
// script provides to the program, and what the backend's files give each other.
#pragma once
#include <cstdint>

// The picture as the page draws it: 640 x 480 RGBA bytes, and the rectangles that
// changed since the last one (x, y, width, height each; the browser then redraws only
// those parts of the page).
struct Presented {
    const uint8_t* pixels;
    int32_t count;   // 0: nothing changed
    const int32_t* rects;
};
static_assert(sizeof(Presented) == 12);

extern "C" {
// ---- provided by the program, for the page ----
// Composes the picture; the page calls it at the frame after bludiste_page_picture_changed.
const Presented* bludiste_web_compose();

// ---- provided by the page (web_page.js) ----
// Yields to the browser for ms milliseconds (< 0: no time limit), or until the next input
// event (or a move of the virtual clock's limit) when wake is set. The only call that lets the page live.
// While the page is hidden the program is held there, and its clock stands still.
void bludiste_page_wait(double ms, int wake);
// The page's clock in milliseconds: the browser's, less the time the page was hidden.
double bludiste_page_clock_ms();
// Takes the next input event into fields (kind, then its values) and its text (UTF-8,
// zero-terminated, at most textSize bytes); 0 when none waits.
int bludiste_page_next_event(int32_t* fields, char* text, int textSize);
// The picture changed: the page composes it at its next frame.
void bludiste_page_picture_changed();
// Draws the picture now (the halts of the virtual clock, whose state the tests read).
void bludiste_page_draw_now();
// The page was opened with a virtual clock (for tests): 1, else 0; its limit (µs), which
// the test moves on; the program has stopped at that limit, at time us.
int bludiste_page_virtual_clock();
double bludiste_page_clock_limit_us();
void bludiste_page_halted(double us);
// The wall clock: year, month, day, hour, minute, second, hundredths into fields; with the
// virtual clock, its start plus virtualUs.
void bludiste_page_wall_clock(int32_t* fields, double virtualUs);
// Function 09h output, and the final text screen (UTF-8 with ANSI colours) at the end.
void bludiste_page_print(const char* utf8);
void bludiste_page_end(const char* screen);
// The files: the stored ones over the packed ones (at the start); a file's new state.
void bludiste_page_restore_files(const char* dir);
void bludiste_page_file_settled(const char* path);
// The program edits a line in the field at (x, y), width picture pixels wide (editing 1;
// digits 1: a number), or has stopped (0): on a touch screen the page brings up the system
// keyboard.
void bludiste_page_line_editing(int editing, int x, int y, int width, int digits);
// The speaker: samples queued ahead of the audio clock (-1: no sound yet, the page waits
// for the first key or click); queues count samples at 48 kHz, right after the ones
// queued before (atSeconds < 0) or atSeconds after the audio clock's now; samples null
// for silence.
double bludiste_page_audio_ahead();
void bludiste_page_audio_queue(const int16_t* samples, int count, double atSeconds);
}

// Renders the speaker up to the clock and queues it; at most every few milliseconds.
void WebAudioPump(bool beforeYield);
// Whether the speaker is being played (sleeps are then cut so that its queue never runs dry).
bool WebAudioPlaying();
