// The SDL backend: the emulated PC's clock (real time, standing still while the window is
// minimised), sleeping on the window system's connection so that the window stays live
// and an idle program costs nothing, host events turned into key words and pointer moves,
// and the host's time, path and identity.
#include "platform/backend.h"
#include "platform/capture/recorder.h"
#include "platform/capture/screenshot.h"
#include "platform/host/game_host.h"
#include "platform/host/host_text.h"
#include "platform/host/host_typing.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include "host_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point StartTime = Clock::now();

constexpr uint64_t FrameUs = 16683;       // present at most this often while waiting
constexpr uint64_t QuietUs = 500000;      // after host input, waits stay a frame this long
                                          // (past the mouse driver's 100 ms hand click)
constexpr uint64_t Forever = UINT64_MAX;

bool Started = false;
bool Stopped = false;
bool Quiet = false;                       // the speaker's device is paused

// The host's clock is real time less the time it stood still (while the window was
// minimised); standing, it reads where it stopped. The audio thread reads it too.
std::atomic<uint64_t> StoodStillUs{0};
std::atomic<int64_t> StoppedAtUs{-1};

uint64_t RealUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - StartTime).count());
}

uint64_t HostClockUs() {
    int64_t stopped = StoppedAtUs.load();
    return stopped >= 0 ? uint64_t(stopped) : RealUs() - StoodStillUs.load();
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

// The program's clock follows the host's, but once a wait has brought them together it
// may run ahead to the end of that displayed frame: the program's sleeps within it (the
// play's passes of a millisecond) cost no wake-up, and input, pacing and the picture are
// all taken in one wait a frame. Nothing the program makes is shown or heard before its
// time: the picture is presented at the frames' pace, the sound rendered behind the host's
// clock. Only the main thread touches these.
uint64_t ProgramUs = 0;
uint64_t AheadUntilUs = 0;

// How far the program may run ahead after a wait that ended at host time t: to the end of
// that frame, but not while a game is recorded (the recorder keeps a clock of its own and
// paces it by ours, which must then be the host's).
// After a wait the program's clock reads the wait's own end: the host's lateness in waking
// (a fraction of a millisecond) is not the program's, so a wait for the retrace finds it in
// the retrace, as on the PC. Further behind the host (work that took longer) it catches up.
constexpr uint64_t WakeSlackUs = 1000;

void SettleProgramClock(uint64_t seen, uint64_t reached) {
    ProgramUs = std::max(seen, reached);
    uint64_t host = HostClockUs();
    if (host > ProgramUs + WakeSlackUs || RecorderActive()) ProgramUs = std::max(ProgramUs, host);
}

uint64_t AheadUntilAfter(uint64_t t) { return RecorderActive() ? 0 : (t / FrameUs + 1) * FrameUs; }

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

// When the event queue last took what the host had, in host time (it runs on while the
// program's clock stands still); when a host event last came; whether the connection
// woke the last wait, or may hold what Xlib read into its own queue (a present waits for
// the server's answer and reads what comes with it).
uint64_t LastPumpUs = 0;
uint64_t LastHostEventUs = 0;
bool ConnectionWoke = true;
uint64_t PumpedAtPresentUs = UINT64_MAX;

// Whether the host may have events for us: when the last wait was woken by the connection
// (or by a signal), when the queue holds events, and once a frame for a moment after host
// input (an input method's text reaches the queue by other ways). Between waits nothing
// is asked of the host: input that comes meanwhile ends the next wait at once.
bool HostMayHaveEvents() {
    uint64_t now = RealUs();
    return ConnectionWoke || ConnectionFd() < 0 ||
           (now - LastPumpUs >= FrameUs && now - LastHostEventUs < QuietUs) ||
           SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// SDL turns SIGINT and SIGTERM into a close, seen at the next look at the host; a wait on
// the connection alone would sleep past a signal that came just before it. So the signal
// also writes a byte into a pipe that every wait watches, and wakes it whenever it came.
int EndSignalPipe[2] = {-1, -1};
struct sigaction SdlsInt, SdlsTerm;

void OnEndSignal(int sig) {
    int saved = errno;
    if (EndSignalPipe[1] >= 0) {
        char c = 0;
        if (write(EndSignalPipe[1], &c, 1) < 0) {}   // full: a wake-up is waiting already
    }
    const struct sigaction& sdls = sig == SIGINT ? SdlsInt : SdlsTerm;
    if (sdls.sa_handler != SIG_DFL && sdls.sa_handler != SIG_IGN) {
        sdls.sa_handler(sig);
    } else if (sdls.sa_handler == SIG_DFL) {
        signal(sig, SIG_DFL);
        raise(sig);
    }
    errno = saved;
}

// After SDL_Init, which puts SDL's own handlers in place: ours go before them.
void WatchEndSignals() {
    if (pipe2(EndSignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    struct sigaction a {};
    a.sa_handler = OnEndSignal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    sigaction(SIGINT, &a, &SdlsInt);
    sigaction(SIGTERM, &a, &SdlsTerm);
}

void DrainEndSignalPipe() {
    char buffer[16];
    while (EndSignalPipe[0] >= 0 && read(EndSignalPipe[0], buffer, sizeof buffer) > 0) {}
}

// Takes every host event waiting.
void PumpEvents() {
    if (!HostMayHaveEvents()) return;
    ConnectionWoke = false;
    LastPumpUs = RealUs();
    PumpedAtPresentUs = SdlLastPresentUs();
    // One look at the connection for the whole batch (each SDL_PollEvent would look again).
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        LastHostEventUs = LastPumpUs;
        HandleEvent(e);
    }
    // A key's text comes in the same batch of host events as the key itself.
    HostTypingSettled();
}

// Sleeps us microseconds (Forever: no time-out) or until the window system has an event
// for us. The wait is on its connection itself: the event queue's own wait wakes a waiting
// program by messages to the window over a second connection, which may reach a window
// already gone.
void WaitOnHost(uint64_t us) {
    if (us == 0) return;
    int fd = PlatformCloseInProgress() ? -1 : ConnectionFd();
    if (fd >= 0) {
        // What a present read with the server's answer is not on the connection any more.
        if (PumpedAtPresentUs != SdlLastPresentUs()) {
            PumpedAtPresentUs = SdlLastPresentUs();
            if (SdlConnectionHasQueued(SdlWindow())) {
                ConnectionWoke = true;
                return;
            }
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {EndSignalPipe[0], POLLIN, 0}};
        timespec ts{time_t(us / 1000000), long(us % 1000000) * 1000};
        // Woken by the connection or a signal (SDL turns SIGINT and SIGTERM into a close).
        if (ppoll(p, EndSignalPipe[0] >= 0 ? 2 : 1, us == Forever ? nullptr : &ts, nullptr) != 0)
            ConnectionWoke = true;
        if (p[1].revents) DrainEndSignalPipe();
    } else if (SdlWindow() && !PlatformCloseInProgress()) {
        SDL_WaitEventTimeout(nullptr, us == Forever ? 1000 : int((us + 999) / 1000));
        ConnectionWoke = true;
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(us == Forever ? 1000000 : us));
    }
}

// Waits for an event until the host's clock reaches t (Forever: until one comes), or until
// a waiting change is due to be shown or the sound device to be closed.
void WaitForEvent(uint64_t t) {
    if (SdlPictureWaiting() && !PlatformCloseInProgress() && SdlLastPresentUs() + FrameUs < t)
        t = SdlLastPresentUs() + FrameUs;
    t = std::min(t, SdlAudioCloseDueUs());
    if (t == Forever) {
        WaitOnHost(Forever);
        return;
    }
    uint64_t now = HostClockUs();
    if (t > now) WaitOnHost(t - now);
}

// Waits on the host until its clock reaches t, taking input meanwhile; the program may
// then run ahead to the end of that frame.
void CatchUp(uint64_t t) {
    BackendPump();
    while (HostClockUs() < t) {
        WaitForEvent(t);
        BackendPump();
    }
    AheadUntilUs = AheadUntilAfter(HostClockUs());
}

// Minimised (or hidden by the host), the emulated PC stands still: the program sees no
// time pass, the speaker is silent and the process sleeps, until the window comes back or
// is closed (a close is handled as at any other moment).
void SleepWhileAsleep() {
    StopClock();
    // A paused device still wakes its thread for every block of silence: it is closed.
    SdlAudioClose();
    while (SdlWindowAsleep()) {
        WaitOnHost(Forever);
        PumpEvents();
    }
    RestartClock();
    SdlAudioOpen();
    Quiet = false;
}

constexpr uint64_t NoticeWaitUs = 100000;

// Paused by the host (the Pause key, the focus lost), the emulated PC stands still as
// when minimised, with the title saying so and the picture dimmed, until the pause ends
// or the window is closed.
void SleepWhilePaused() {
    StopClock();
    SdlAudioClose();
    SdlShowPause(true);
    while (SdlHostPaused()) {
        // Asleep until an event comes, but for a notice in the title, taken back on time.
        WaitOnHost(SdlTitleNoticeShown() ? NoticeWaitUs : Forever);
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

// An idle wait: a frame at most, or while nothing moves (only polls since the last one,
// no host input for a moment, no sound) until input comes, or while the program said
// when it shows something new (an animated screen) until then.
uint64_t IdleWaitEnd(uint64_t untilUs) {
    if (RealUs() - LastHostEventUs < QuietUs) return untilUs;
    if (PlatformProgramOnlyPolls()) return Forever;
    return std::max(untilUs, PlatformProgramStillUntilUs());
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
    WatchEndSignals();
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
    SdlAudioFollowSpeaker(HostClockUs());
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

uint64_t SdlHostClockUs() { return HostClockUs(); }

uint64_t BackendNowUs() {
    uint64_t host = HostClockUs();
    if (host > ProgramUs + WakeSlackUs || RecorderActive()) ProgramUs = std::max(ProgramUs, host);
    return ProgramUs;
}

void BackendSleepUntilUs(uint64_t t) {
    uint64_t seen = ProgramUs;
    if (t >= AheadUntilUs) CatchUp(t);
    else BackendPump();
    SettleProgramClock(seen, t);
}

// The poll that found nothing has just taken the host's events.
void BackendIdleWait(uint64_t untilUs) {
    uint64_t seen = ProgramUs;
    if (untilUs < AheadUntilUs) {
        BackendPump();
        SettleProgramClock(seen, untilUs);
        return;
    }
    uint64_t end = IdleWaitEnd(untilUs);
    // Waiting to an animated screen's next change: what it drew last is all it shows
    // until then, so it is shown now rather than a frame later by a wake-up of its own.
    if (end != untilUs && end != Forever && SdlPictureWaiting() && !PlatformCloseInProgress())
        SdlPresent(false);
    WaitForEvent(end);
    BackendPump();
    AheadUntilUs = AheadUntilAfter(HostClockUs());
    // Woken by input, the program's clock reads when it came.
    SettleProgramClock(seen, std::min(end == Forever ? untilUs : end, HostClockUs()));
}

// One wait until the time or input (a change to show and the sound device's close bound
// it, and for a moment after host input a frame does).
bool BackendSleepUntilInput(uint64_t untilUs) {
    uint64_t seen = ProgramUs;
    BackendPump();
    uint64_t end =
        RealUs() - LastHostEventUs < QuietUs ? std::min(untilUs, AheadUntilAfter(HostClockUs())) : untilUs;
    if (end > HostClockUs()) WaitForEvent(end);
    BackendPump();
    AheadUntilUs = AheadUntilAfter(HostClockUs());
    SettleProgramClock(seen, std::min(untilUs, HostClockUs()));
    return true;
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
