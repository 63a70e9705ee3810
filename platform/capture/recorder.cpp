// The recorder: the emulated clock paced against the host's, the host's input held until
// that clock moves on, and every input written down where it was handed over.
#include "platform/capture/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/capture/recording.h"
#include "platform/capture/screenshot.h"
#include "platform/internal.h"
#include "platform/pc/observe.h"
#include "platform/pc/wall_clock.h"

namespace {

struct HeldInput {
    RecordedKind kind;
    uint16_t value = 0;
    int x = 0, y = 0;
};

bool Active = false;
bool HandingOver = false;      // the entries let the input through
std::FILE* File = nullptr;
uint64_t EmulatedUs = 0;       // the emulated clock
uint64_t HostOriginUs = 0;     // the host's clock when the emulated one stood at 0
int CloseStatus = 0;
EmulatedWallClock WallClock;
std::vector<HeldInput> Held;

uint64_t HostElapsedUs() { return BackendNowUs() - HostOriginUs; }

void WriteLine(const std::string& line) {
    if (!File) return;
    std::fputs(line.c_str(), File);
    std::fflush(File);
}

bool Hold(const HeldInput& input) {
    if (!Active || HandingOver) return false;
    // Only the last of several pointer moves in a row can be seen by the program.
    if (input.kind == RecordedKind::Move && !Held.empty() && Held.back().kind == RecordedKind::Move)
        Held.back() = input;
    else
        Held.push_back(input);
    return true;
}

// The emulated clock has moved on to t: what the host gave meanwhile is handed over in the
// order it came, and written down.
void MoveClockTo(uint64_t t) {
    EmulatedUs = t;
    if (Held.empty()) return;
    std::vector<HeldInput> input;
    input.swap(Held);
    // A run that is closing takes no more input.
    if (PlatformCloseInProgress()) return;
    HandingOver = true;
    for (const HeldInput& h : input) {
        RecordedEvent e;
        e.us = t;
        e.polls = InputPollCount();
        e.kind = h.kind;
        e.value = h.value;
        e.x = h.x;
        e.y = h.y;
        switch (h.kind) {
        case RecordedKind::Key: KeyboardPushWord(h.value); break;
        case RecordedKind::Move: MouseHostMove(h.x, h.y); break;
        case RecordedKind::Buttons: MouseHostButtons(h.value); break;
        // A failed shot is written down too: the clock moved on for it.
        case RecordedKind::Shot: WriteScreenshot(e.name); break;
        case RecordedKind::Close:
            WriteLine(FormatRecordedEvent(e));
            HandingOver = false;
            PlatformWindowClosed(CloseStatus);
        }
        WriteLine(FormatRecordedEvent(e));
    }
    HandingOver = false;
}

void Finish() {
    if (!File) return;
    WriteLine(FormatRecordingEnd(EmulatedUs, InputPollCount()));
    std::fclose(File);
    File = nullptr;
}

// A login name goes into the recording as one word.
std::string OneWord(std::string name) {
    if (name.empty()) name.push_back('?');
    for (char& c : name)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    return name;
}

} // namespace

bool RecorderStart(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    File = fdopen(fd, "w");
    if (!File) {
        close(fd);
        return false;
    }
    RecordingHeader h;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    h.year = std::clamp(local.tm_year + 1900, 1980, 2099);
    h.month = local.tm_mon + 1;
    h.day = local.tm_mday;
    h.hour = local.tm_hour;
    h.minute = local.tm_min;
    h.second = std::min(local.tm_sec, 59);
    h.network = BackendNetworkIdentity();
    h.network.userName = OneWord(h.network.userName);
    WriteLine(FormatRecordingHeader(h));
    SetWallClock(WallClock, h.year, h.month, h.day, h.hour, h.minute, h.second, 0);
    HostOriginUs = BackendNowUs();
    EmulatedUs = 0;
    Active = true;
    std::atexit(Finish);
    return true;
}

bool RecorderActive() { return Active; }

uint64_t RecorderNowUs() { return EmulatedUs; }

void RecorderSleepUntil(uint64_t t) {
    if (t <= EmulatedUs) {
        BackendPump();
        return;
    }
    // The program's own sleep: the host sleeps until its clock has caught up (when the
    // program's work took longer, not at all). Input that comes meanwhile is handed over
    // when it came, so that a click within one of the program's pauses falls within it,
    // as it does in a game that is not recorded.
    BackendPump();
    for (uint64_t host = HostElapsedUs(); host < t; host = HostElapsedUs()) {
        if (!Held.empty()) MoveClockTo(std::clamp(host, EmulatedUs, t));
        BackendIdleWait(HostOriginUs + t);
    }
    MoveClockTo(t);
}

void RecorderIdleWait(uint64_t untilUs) {
    BackendPump();
    if (untilUs <= EmulatedUs) return;
    // Waits as the runner's backend does, until untilUs or until input comes; the clock
    // moves to the moment the input came.
    uint64_t limit = untilUs;
    for (uint64_t host = HostElapsedUs(); Held.empty() && host < limit; host = HostElapsedUs())
        BackendIdleWait(HostOriginUs + limit);
    MoveClockTo(std::clamp(HostElapsedUs(), EmulatedUs + 1, limit));
}

void RecorderWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& hundredths) {
    ReadWallClock(WallClock, EmulatedUs, year, month, day, hour, minute, second, hundredths);
}

bool RecorderHoldsKey(uint16_t word) { return Hold({RecordedKind::Key, word, 0, 0}); }
bool RecorderHoldsMove(int x, int y) { return Hold({RecordedKind::Move, 0, x, y}); }
bool RecorderHoldsButtons(uint16_t mask) { return Hold({RecordedKind::Buttons, mask, 0, 0}); }
bool RecorderHoldsScreenshot() { return Hold({RecordedKind::Shot, 0, 0, 0}); }

bool RecorderHoldsClose(int status) {
    CloseStatus = status;
    return Hold({RecordedKind::Close, 0, 0, 0});
}
