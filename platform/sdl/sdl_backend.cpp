// The SDL backend: the real clock, precise sleeping that keeps the window live, host
// events turned into key words and pointer moves, and the host's time, path and identity.
#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/game_host.h"
#include "platform/host_keys.h"
#include "platform/host_text.h"
#include "platform/internal.h"
#include "platform/screenshot.h"
#include "platform/sdl/sdl_host.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include "host_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point StartTime = Clock::now();

constexpr uint64_t FrameUs = 16683;       // present at most this often while waiting
constexpr uint64_t SpinMarginUs = 1000;   // the last stretch of a sleep is not left to the event wait

bool Started = false;
bool Stopped = false;
int PendingScan = -1;                     // the key whose text is expected next (USB usage)
bool SwallowText = false;                 // the key was handled as a word: drop its text
// A keypad digit key types its digit when the host makes text of it, and moves otherwise.
// SDL's NumLock flag can disagree with the host's (it learns the lock only from presses
// in the window), so the host's text decides: this word is given when none came.
uint16_t PendingMoveWord = 0;

HostKeyState KeyState(uint16_t mod) {
    HostKeyState s;
    s.shift = mod & KMOD_SHIFT;
    s.ctrl = mod & KMOD_CTRL;
    s.alt = mod & KMOD_LALT;
    s.numLock = mod & KMOD_NUM;
    return s;
}

// The keypad key that made no text moves the cursor after all.
void FlushPendingKey() {
    if (PendingMoveWord != 0) KeyboardPushWord(PendingMoveWord);
    PendingMoveWord = 0;
}

bool IsKeypadDigitKey(int usage) {
    return (usage >= SDL_SCANCODE_KP_1 && usage <= SDL_SCANCODE_KP_0) || usage == SDL_SCANCODE_KP_PERIOD;
}

void HandleKeyDown(const SDL_KeyboardEvent& k) {
    int usage = int(k.keysym.scancode);
    HostKeyState s = KeyState(k.keysym.mod);
    if (k.keysym.scancode == SDL_SCANCODE_F12) {
        if (!k.repeat) ScreenshotKeyPressed();
        SwallowText = true;
        return;
    }
    if (IsKeypadDigitKey(usage) && !s.ctrl && !s.alt) {
        HostKeyState moving = s;
        moving.numLock = moving.shift = false;
        PendingMoveWord = HostKeyWord(usage, moving, 0);
        PendingScan = usage;
        SwallowText = false;
        return;
    }
    if ((k.keysym.mod & KMOD_ALT) && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER)) {
        if (!k.repeat) SdlToggleFullScreen();
        SwallowText = true;
        return;
    }
    if (HostKeyMakesText(usage, s)) {
        PendingScan = usage;
        SwallowText = false;
        return;
    }
    char letter = k.keysym.sym >= 'a' && k.keysym.sym <= 'z' ? char(k.keysym.sym) : 0;
    uint16_t word = HostKeyWord(usage, s, letter);
    if (word != 0) KeyboardPushWord(word);
    PendingScan = -1;
    // A key the PC lacks may still type a character of the layout (it comes with scan 0);
    // with Ctrl or Alt held the host's text is never the key's meaning.
    SwallowText = word != 0 || s.ctrl || s.alt;
}

void HandleText(const char* text) {
    if (SwallowText) {
        SwallowText = false;
        return;
    }
    std::string s(text);
    size_t i = 0;
    while (i < s.size()) {
        char32_t u;
        if (!DecodeUtf8(s, i, u)) break;
        uint8_t c;
        if (u == 0 || !UnicodeToCodePage(u, c) || c == 0) continue;
        // The first character takes the key that made it; any further ones (a composed
        // sequence) arrive without a key of their own.
        KeyboardPushWord(HostTextWord(PendingScan, c));
        PendingScan = -1;
        PendingMoveWord = 0;
    }
}

void HandleEvent(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) FlushPendingKey();
    switch (e.type) {
    case SDL_QUIT:
        if (!PlatformCloseInProgress()) PlatformCloseRequested(0);
        break;
    case SDL_KEYDOWN:
        HandleKeyDown(e.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SdlHandleMouseEvent(e);
        break;
    case SDL_WINDOWEVENT:
        SdlHandleWindowEvent(e);
        break;
    default:
        break;
    }
}

// Shows a waiting change once a frame's time has passed since the last one.
void PresentIfDue() {
    SdlFollowDisplayMode();
    if (BackendNowUs() - SdlLastPresentUs() >= FrameUs) SdlPresent(false);
}

// Waits for an event for up to us microseconds, or until a waiting change is due to be
// shown; under a millisecond it simply sleeps.
void WaitForEvent(uint64_t us) {
    if (SdlPictureWaiting()) {
        uint64_t since = BackendNowUs() - SdlLastPresentUs();
        uint64_t untilFrame = since >= FrameUs ? 0 : FrameUs - since;
        if (untilFrame < us) us = untilFrame;
    }
    SDL_Event e;
    if (us >= 1000) {
        if (SDL_WaitEventTimeout(&e, int(us / 1000))) HandleEvent(e);
    } else if (us > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
}

} // namespace

void BackendStart() {
    if (Started) return;
    Started = true;
    // The kernel's default 50 µs of timer slack would make every millisecond sleep late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // SDL turns SIGINT and SIGTERM into a window close: the run ends as from the menu.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        HostCannotStart(FillText(HostNoDisplay, {{"error", SDL_GetError()}}));
    }
    SDL_StartTextInput();
    SdlAudioOpen();
}

void BackendPump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A key's text comes in the same batch of host events as the key itself.
    FlushPendingKey();
    PresentIfDue();
}

void BackendStop() {
    if (!Started || Stopped) return;
    Stopped = true;
    SdlAudioClose();
    SdlCloseWindow();
    SDL_Quit();
    SdlWriteTextScreen();
    std::fflush(stdout);
}

uint64_t BackendNowUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - StartTime).count());
}

void BackendSleepUntilUs(uint64_t t) {
    BackendPump();
    for (;;) {
        uint64_t now = BackendNowUs();
        if (now + SpinMarginUs >= t) break;
        WaitForEvent(t - now - SpinMarginUs);
        BackendPump();
    }
    uint64_t now = BackendNowUs();
    if (now < t) std::this_thread::sleep_until(StartTime + std::chrono::microseconds(t));
}

void BackendIdleWait(uint64_t maxUs) {
    BackendPump();
    WaitForEvent(maxUs);
    BackendPump();
}

void BackendDisplayChanged() {
    SdlMarkPictureChanged();
    SdlFollowDisplayMode();
}

void BackendRetraceReached() {
    SdlFollowDisplayMode();
    SdlPresent(false);
}

void BackendWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                      int& hundredths) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    hundredths = int(ms / 10);
}

// The game directory the host chose (game_host.cpp).
std::string BackendProgramPath() { return GameProgramPath(); }

NetIdentity BackendNetworkIdentity() {
    static NetIdentity identity = [] {
        std::string path = BackendProgramPath();
        size_t slash = path.rfind('/');
        return HostNetworkIdentity(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
    }();
    return identity;
}
