// The SDL backend: the real clock, precise sleeping that keeps the window live, host
// events turned into key words and pointer moves, and the host's time, path and identity.
#include "platform/backend.h"
#include "platform/host_key_events.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_host.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point StartTime = Clock::now();

constexpr uint64_t FrameUs = 16683;       // present at most this often while waiting
constexpr uint64_t SpinMarginUs = 1000;   // the last stretch of a sleep is not left to the event wait

bool Started = false;
bool Stopped = false;

HostKeyState KeyState(uint16_t mod) {
    HostKeyState s;
    s.shift = mod & KMOD_SHIFT;
    s.ctrl = mod & KMOD_CTRL;
    s.alt = mod & KMOD_LALT;
    s.numLock = mod & KMOD_NUM;
    return s;
}

void HandleKeyDown(const SDL_KeyboardEvent& k) {
    if ((k.keysym.mod & KMOD_ALT) && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER)) {
        if (!k.repeat) SdlToggleFullScreen();
        HostKeyTaken();
        return;
    }
    char letter = k.keysym.sym >= 'a' && k.keysym.sym <= 'z' ? char(k.keysym.sym) : 0;
    HostKeyPressed(int(k.keysym.scancode), KeyState(k.keysym.mod), letter);
}

void HandleEvent(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) HostKeysSettle();
    switch (e.type) {
    case SDL_QUIT:
        if (!PlatformCloseInProgress()) PlatformWindowClosed(0);
        break;
    case SDL_KEYDOWN:
        HandleKeyDown(e.key);
        break;
    case SDL_TEXTINPUT:
        HostKeyText(e.text.text);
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
        std::fprintf(stderr, "Bludiště: no display to open a window on (%s)\n", SDL_GetError());
        std::exit(1);
    }
    SDL_StartTextInput();
    SdlAudioOpen();
}

void BackendPump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A key's text comes in the same batch of host events as the key itself.
    HostKeysSettle();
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

std::string BackendProgramPath() {
    static std::string path = [] {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, size_t(n)) : std::string("./bludiste");
    }();
    return path;
}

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
