// The SDL backend: the emulated PC's clock (real time, standing still while the window is
// minimised), sleeping on the window system's connection so that the window stays live
// and an idle program costs nothing, host events turned into key words and pointer moves,
// and the host's time, path and identity.
#include "platform/backend.h"
#include "platform/capture/screenshot.h"
#include "platform/host/game_host.h"
#include "platform/host/host_text.h"
#include "platform/host/host_typing.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_host.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include "host_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point StartTime = Clock::now();

constexpr uint64_t FrameUs = 16683;       // present at most this often while waiting
constexpr uint64_t SpinMarginUs = 1000;   // the last stretch of a sleep is a plain sleep
constexpr uint64_t AsleepWaitUs = 1000000; // a minimised window looks at its events this often

bool Started = false;
bool Stopped = false;
bool Quiet = false;                       // the speaker's device is paused

// The program's clock is real time less the time it stood still (while the window was
// minimised); standing, it reads where it stopped. The audio thread reads it too.
std::atomic<uint64_t> StoodStillUs{0};
std::atomic<int64_t> StoppedAtUs{-1};

uint64_t RealUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - StartTime).count());
}

Clock::time_point RealTimeOf(uint64_t t) {
    return StartTime + std::chrono::microseconds(t + StoodStillUs.load());
}

void StopClock() {
    if (StoppedAtUs.load() < 0) StoppedAtUs = int64_t(RealUs() - StoodStillUs.load());
}

void RestartClock() {
    int64_t at = StoppedAtUs.load();
    if (at < 0) return;
    StoodStillUs = RealUs() - uint64_t(at);
    StoppedAtUs = -1;
}

HostKeyState KeyState(uint16_t mod) {
    HostKeyState s;
    s.shift = mod & KMOD_SHIFT;
    s.ctrl = mod & KMOD_CTRL;
    s.alt = mod & KMOD_LALT;
    s.numLock = mod & KMOD_NUM;
    return s;
}

// Whether the host may make text of the press, sent right after it: a printable symbol,
// or a keypad key that types.
bool MayMakeText(const SDL_Keysym& k) {
    if (k.scancode >= SDL_SCANCODE_KP_DIVIDE && k.scancode <= SDL_SCANCODE_KP_PERIOD)
        return k.scancode != SDL_SCANCODE_KP_ENTER;
    return !(k.sym & SDLK_SCANCODE_MASK) && k.sym >= 0x20 && k.sym != 0x7F;
}

// The window's own mute key (no screen of the program uses it).
constexpr SDL_Scancode MuteKey = SDL_SCANCODE_F10;

void ToggleMute() {
    HostSettings& s = SdlSettings();
    s.mute = !s.mute;
    SdlAudioSetVolume(s.volume, s.mute);
    SdlSaveSettings();
}

// The window's scaling mode is remembered; full screen's own (chosen by the screen) not.
void ToggleFill() {
    SdlToggleFill();
    if (SdlFullScreen()) return;
    SdlSettings().fill = SdlFillMode();
    SdlSaveSettings();
}

void HandleKeyDown(const SDL_KeyboardEvent& k) {
    if (k.keysym.scancode == SDL_SCANCODE_PAUSE) {
        if (!k.repeat) SdlPauseKeyPressed();
        HostKeyTaken();
        return;
    }
    if (k.keysym.scancode == SDL_SCANCODE_F12) {
        if (!k.repeat) {
            std::string name = ScreenshotKeyPressed();
            if (!name.empty()) SdlTitleNotice(FillText(HostScreenshotTitle, {{"file", name}}));
        }
        HostKeyTaken();
        return;
    }
    if ((k.keysym.mod & KMOD_ALT) && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER)) {
        if (!k.repeat) SdlToggleFullScreen();
        return;
    }
    // Alt+F: whole-factor scaling or filling the window (the window's key, not the PC's).
    if ((k.keysym.mod & KMOD_ALT) && k.keysym.scancode == SDL_SCANCODE_F) {
        if (!k.repeat) ToggleFill();
        HostKeyTaken();
        return;
    }
    if (k.keysym.scancode == MuteKey) {
        if (!k.repeat) ToggleMute();
        HostKeyTaken();
        return;
    }
    char letter = k.keysym.sym >= 'a' && k.keysym.sym <= 'z' ? char(k.keysym.sym) : 0;
    HostKeyPressed(int(k.keysym.scancode), KeyState(k.keysym.mod), letter, MayMakeText(k.keysym));
}

// Paused, the emulated PC is given no input: only the window's own keys act.
bool HeldByPause(const SDL_Event& e) {
    if (!SdlHostPaused()) return false;
    switch (e.type) {
    case SDL_KEYDOWN:
        return e.key.keysym.scancode != SDL_SCANCODE_PAUSE && e.key.keysym.scancode != SDL_SCANCODE_F12 &&
               e.key.keysym.scancode != MuteKey && !(e.key.keysym.mod & KMOD_ALT);
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
    }
}

void HandleEvent(const SDL_Event& e) {
    if (HeldByPause(e)) return;
    if (e.type != SDL_TEXTINPUT) HostTypingSettled();
    switch (e.type) {
    case SDL_QUIT:
        if (!PlatformCloseInProgress()) PlatformCloseRequested(0);
        break;
    case SDL_KEYDOWN:
        HandleKeyDown(e.key);
        break;
    case SDL_TEXTINPUT:
        HostTextTyped(e.text.text);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SdlHandleMouseEvent(e);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION: SdlPadHandleEvent(e); break;
    case SDL_WINDOWEVENT:
        // The emulated pointer is drawn only while the host's is over the window.
        if (e.window.event == SDL_WINDOWEVENT_ENTER) MouseHostInside(true);
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) MouseHostInside(false);
        SdlHandleWindowEvent(e);
        break;
    default:
        break;
    }
}

// The window system's connection, found once a window.
int ConnectionFd() {
    static SDL_Window* window = nullptr;
    static int fd = -1;
    if (SdlWindow() != window) {
        window = SdlWindow();
        fd = SdlConnectionFd(window);
    }
    return fd;
}

// When the event queue last took what the host had, in real time (it runs on while the
// program's clock stands still).
uint64_t LastPumpUs = 0;

// Whether the host may have events for us: when the connection has data or the queue
// holds events, and once a frame in any case (a signal or an input method reaches the
// queue by other ways). Asking the queue itself costs a few system calls each time.
bool HostMayHaveEvents() {
    int fd = ConnectionFd();
    if (fd < 0 || RealUs() - LastPumpUs >= FrameUs || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return true;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// Takes every host event waiting.
void PumpEvents() {
    if (!HostMayHaveEvents()) return;
    LastPumpUs = RealUs();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A key's text comes in the same batch of host events as the key itself.
    HostTypingSettled();
}

// Sleeps us microseconds or until the window system has an event for us. The wait is on
// its connection itself: the event queue's own wait wakes a waiting program by messages
// to the window over a second connection, which may reach a window already gone.
void WaitOnHost(uint64_t us) {
    if (us == 0) return;
    int fd = PlatformCloseInProgress() ? -1 : ConnectionFd();
    if (fd >= 0) {
        SDL_PumpEvents();   // what the connection has already delivered, and our requests sent
        LastPumpUs = RealUs();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        pollfd p{fd, POLLIN, 0};
        timespec ts{time_t(us / 1000000), long(us % 1000000) * 1000};
        ppoll(&p, 1, &ts, nullptr);
    } else if (SdlWindow() && !PlatformCloseInProgress()) {
        SDL_WaitEventTimeout(nullptr, int((us + 999) / 1000));
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
}

// Waits for an event until the clock reaches t, or until a waiting change is due to be
// shown.
void WaitForEvent(uint64_t t) {
    if (SdlPictureWaiting() && SdlLastPresentUs() + FrameUs < t) t = SdlLastPresentUs() + FrameUs;
    uint64_t now = BackendNowUs();
    if (t > now) WaitOnHost(t - now);
}

// Minimised (or hidden by the host), the emulated PC stands still: the program sees no
// time pass, the speaker is silent and the process sleeps, until the window comes back or
// is closed (a close is handled as at any other moment).
void SleepWhileAsleep() {
    StopClock();
    // A paused device still wakes its thread for every block of silence: it is closed.
    SdlAudioClose();
    while (SdlWindowAsleep()) {
        WaitOnHost(AsleepWaitUs);
        PumpEvents();
    }
    RestartClock();
    SdlAudioOpen();
    Quiet = false;
}

// Paused by the host (the Pause key, the focus lost), the emulated PC stands still as
// when minimised, with the title saying so and the picture dimmed, until the pause ends
// or the window is closed.
void SleepWhilePaused() {
    StopClock();
    SdlAudioClose();
    SdlShowPause(true);
    while (SdlHostPaused()) {
        WaitOnHost(AsleepWaitUs);
        PumpEvents();
        SdlTitleFollow();
        if (!SdlWindowAsleep()) SdlPresent(false);   // exposed again: drawn again, dimmed
    }
    SdlShowPause(false);
    RestartClock();
    SdlAudioOpen();
    Quiet = false;
}

// Without the keyboard the game runs on, its timing being its own, but the speaker is quiet.
void FollowFocus() {
    bool quiet = SdlWindowUnfocused();
    if (quiet != Quiet) SdlAudioSetQuiet(Quiet = quiet);
}

// Shows a waiting change once a frame's time has passed since the last one.
void PresentIfDue() {
    SdlFollowDisplayMode();
    if (BackendNowUs() - SdlLastPresentUs() >= FrameUs) SdlPresent(false);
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
    // Game controllers, plugged in now or later; none is no matter.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SdlLoadSettings();
    SdlAudioOpen();
}

void BackendPump() {
    // Once the window is being closed, nothing of the host matters any more.
    if (PlatformCloseInProgress()) return;
    PumpEvents();
    if (SdlWindowAsleep()) SleepWhileAsleep();
    if (SdlHostPaused()) SleepWhilePaused();
    FollowFocus();
    SdlTitleFollow();
    PresentIfDue();
}

void BackendStop() {
    if (!Started || Stopped) return;
    Stopped = true;
    SdlAudioClose();
    SdlNoteWindowPlace();
    SdlSaveSettings();
    // A window the host is closing is not touched again: the window system disposes of it
    // with the program's connection when the program ends.
    if (!PlatformCloseInProgress()) {
        SdlCloseWindow();
        SDL_Quit();
    }
    SdlWriteTextScreen();
    std::fflush(stdout);
}

uint64_t BackendNowUs() {
    int64_t stopped = StoppedAtUs.load();
    return stopped >= 0 ? uint64_t(stopped) : RealUs() - StoodStillUs.load();
}

void BackendSleepUntilUs(uint64_t t) {
    BackendPump();
    for (;;) {
        uint64_t now = BackendNowUs();
        if (now + SpinMarginUs >= t) break;
        WaitForEvent(t - SpinMarginUs);
        BackendPump();
    }
    if (BackendNowUs() < t) std::this_thread::sleep_until(RealTimeOf(t));
}

// The poll that found nothing has just taken the host's events.
void BackendIdleWait(uint64_t untilUs) {
    WaitForEvent(untilUs);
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

// The files live on the host's disk already.
void BackendFileSettled(const std::string&) {}

HostKind BackendHostKind() { return HostKind::Window; }

// The host's keyboard is always there.
void BackendLineEditing(bool, int, int, int, bool) {}
