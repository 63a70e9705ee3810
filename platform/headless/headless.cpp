// The headless backend: a virtual clock moved only by the program's own sleeps and the
// throttling of its idle polls, host events from the runner's hooks, a text screen for
// DOS output. A scripted run is therefore the same on every machine.
#include "platform/headless/headless.h"

#include <filesystem>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/pc/codepage.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"
#include "platform/pc/wall_clock.h"

namespace {

uint64_t NowUs = 0;
std::string ProgramPath;
NetIdentity Network;
std::function<uint64_t(uint64_t)> TimeHook;
std::function<void()> IdleHook;
std::function<void(int)> ExitHook;
uint64_t NextEventUs = UINT64_MAX;
bool Stopped = false;
bool WaitsToNextChange = false;

// The wall clock: 2026-01-01 12:00:00 at the start unless the runner sets another.
EmulatedWallClock WallClock;
[[maybe_unused]] const bool ClockSet = (SetWallClock(WallClock, 2026, 1, 1, 12, 0, 0, 0), true);

void CallTimeHook() {
    NextEventUs = TimeHook ? TimeHook(NowUs) : UINT64_MAX;
}

// Moves the clock to t, stopping at every event the runner has due on the way.
void AdvanceTo(uint64_t t) {
    while (NowUs < t) {
        uint64_t step = t;
        if (NextEventUs > NowUs && NextEventUs < step) step = NextEventUs;
        NowUs = step;
        CallTimeHook();
    }
}

// DOS output into the text screen at the cursor, scrolling at the bottom.
void ScrollUp() {
    for (int r = 1; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            TextScreenPut(uint8_t(r - 1), uint8_t(c), TextScreenCharacter(r, c),
                          TextScreenAttribute(r, c));
    for (int c = 0; c < 80; ++c) TextScreenPut(24, uint8_t(c), ' ', 0x07);
}

void NewLine(int& row) {
    if (row == 24) ScrollUp();
    else ++row;
}

void PutCharacter(uint8_t ch, int& row, int& column) {
    switch (ch) {
    case '\r': column = 0; return;
    case '\n': NewLine(row); return;
    case '\b': if (column > 0) --column; return;
    case '\a': return;
    case '\t':
        do PutCharacter(' ', row, column); while (column % 8 != 0);
        return;
    default: break;
    }
    TextScreenPut(uint8_t(row), uint8_t(column), ch, TextScreenAttribute(row, column));
    if (++column == 80) {
        column = 0;
        NewLine(row);
    }
}

} // namespace

// ---- configuration and input ----

void HeadlessSetProgramPath(const std::string& path) { ProgramPath = path; }

void HeadlessSetWallClock(int year, int month, int day, int hour, int minute, int second) {
    SetWallClock(WallClock, year, month, day, hour, minute, second, NowUs);
}

void HeadlessSetMousePresent(bool present) { MouseSetDriverPresent(present); }
void HeadlessSetFileDelay(uint32_t microseconds) { PlatformSetFileDelay(microseconds); }
void HeadlessSetFileFault(uint32_t call, int error) { PlatformSetFileFault(call, error); }
uint32_t HeadlessFileChanges() { return PlatformFileChanges(); }
void HeadlessSetNetwork(const NetIdentity& network) { Network = network; }

void HeadlessSetTimeHook(std::function<uint64_t(uint64_t nowUs)> hook) {
    TimeHook = std::move(hook);
    NextEventUs = TimeHook ? 0 : UINT64_MAX;   // asked at the next pump
}

void HeadlessSetIdleHook(std::function<void()> hook) { IdleHook = std::move(hook); }
void HeadlessSetWaitsToNextChange(bool on) { WaitsToNextChange = on; }
void HeadlessSetExitHook(std::function<void(int status)> hook) { ExitHook = std::move(hook); }

void HeadlessPushKey(uint16_t keyWord) { KeyboardPushWord(keyWord); }
void HeadlessMouseMove(int x, int y) { MouseHostMove(x, y); }
void HeadlessMouseButtons(uint16_t mask) { MouseHostButtons(mask); }

void HeadlessQuit() {
    if (PlatformCloseInProgress()) return;
    PlatformWindowClosed(3);
}

uint64_t HeadlessNowUs() { return NowUs; }

uint64_t HeadlessSpeakerSamples() { return NowUs * SpeakerSampleRate / 1000000; }

void HeadlessRenderSpeakerBytes(uint64_t first, uint32_t count, char* out) {
    constexpr uint32_t Chunk = 4800;
    int16_t samples[Chunk];
    for (uint32_t done = 0; done < count;) {
        uint32_t n = count - done < Chunk ? count - done : Chunk;
        SpeakerRender(samples, first + done, n);
        for (uint32_t i = 0; i < n; ++i, out += 2) {
            uint16_t s = uint16_t(samples[i]);
            out[0] = char(s & 0xFF);
            out[1] = char(s >> 8);
        }
        done += n;
    }
}

void HeadlessRenderSpeaker(std::string& pcm16) {
    uint64_t total = HeadlessSpeakerSamples();
    pcm16.assign(size_t(total * 2), '\0');
    HeadlessRenderSpeakerBytes(0, uint32_t(total), pcm16.data());
}

bool HeadlessPointerShown() { return MouseInstalled() && MouseCounter() == 0; }

// ---- backend.h ----

// Events due at time 0 wait for the program's first poll, so that its close handler is
// in place before any of them (a quit) arrives.
void BackendStart() {}

void BackendPump() {
    if (TimeHook && NextEventUs <= NowUs) CallTimeHook();
}

void BackendStop() {
    if (Stopped) return;
    Stopped = true;
    if (ExitHook) ExitHook(PlatformCloseStatus());
}

// ---- internal.h, the backend's half ----

uint64_t BackendNowUs() { return NowUs; }

void BackendSleepUntilUs(uint64_t t) {
    BackendPump();
    AdvanceTo(t);
}

void BackendIdleWait(uint64_t untilUs) {
    if (IdleHook) IdleHook();
    BackendPump();
    if (WaitsToNextChange && PlatformProgramStillUntilUs() > untilUs) untilUs = PlatformProgramStillUntilUs();
    uint64_t t = untilUs > NowUs ? untilUs : NowUs;
    if (NextEventUs > NowUs && NextEventUs < t) t = NextEventUs;
    AdvanceTo(t);
}

// The runner's clock moves by the program's own steps, unless a test lets it sleep as a
// window does.
bool BackendSleepUntilInput(uint64_t untilUs) {
    if (!WaitsToNextChange) return false;
    BackendPump();
    uint64_t t = untilUs;
    if (NextEventUs > NowUs && NextEventUs < t) t = NextEventUs;
    AdvanceTo(t);
    return true;
}

void BackendDisplayChanged() {}
void BackendRetraceReached() {}

void BackendWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                      int& hundredths) {
    ReadWallClock(WallClock, NowUs, year, month, day, hour, minute, second, hundredths);
}

std::string BackendProgramPath() {
    if (!ProgramPath.empty()) return ProgramPath;
    std::error_code ec;
    return (std::filesystem::current_path(ec) / "bludiste").string();
}

NetIdentity BackendNetworkIdentity() { return Network; }

void BackendPrintText(const std::string& utf8) {
    int row, column;
    TextScreenCursor(row, column);
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u;
        uint8_t ch = '?';
        if (DecodeUtf8(utf8, i, u)) {
            if (u < 0x20) ch = uint8_t(u);   // control characters act, as DOS output's do
            else if (!UnicodeToCodePage(u, ch)) ch = '?';
        } else {
            ++i;
        }
        PutCharacter(ch, row, column);
    }
    TextCursor(uint8_t(row), uint8_t(column));
}

// The files live on the host's disk already.
void BackendFileSettled(const std::string&) {}

HostKind BackendHostKind() { return HostKind::Window; }

// The host's keyboard is always there.
void BackendLineEditing(bool, int, int, int, bool) {}
