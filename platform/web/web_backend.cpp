// The web backend: the page's clock (or a virtual one for tests), sleeping and idle
// waiting that yield to the browser, page events turned into key words and pointer moves,
// and the page's time, text and files.
#include "platform/backend.h"
#include "platform/host/host_terminal.h"
#include "platform/host/host_typing.h"
#include "platform/internal.h"
#include "platform/web/web_host.h"

#include <algorithm>
#include <emscripten.h>

namespace {

const char* const GameDir = "/bludiste/";

// Input events from the page, as web_page.js queues them.
// EventText: text without a key of its own (the system keyboard of a phone).
enum EventKind : int32_t { EventKey = 1, EventMouseMove = 2, EventMouseButtons = 3, EventText = 4 };
enum KeyModifier : int32_t { ModShift = 1, ModCtrl = 2, ModLeftAlt = 4, ModNumLock = 8 };

bool Started = false;
bool Stopped = false;
bool Virtual = false;
double StartMs = 0;
uint64_t VirtualNowUs = 0;

// While the speaker plays, no yield may be longer than this: its queue is filled between.
constexpr uint64_t PlayingSliceUs = 10000;
// An idle poll waits for input up to a displayed frame at least: input ends the wait at
// once, and nothing the program draws shows sooner than the browser's next frame. Each
// wake-up of a page costs the browser far more than one of a window.
constexpr uint64_t IdleFrameUs = 16683;
// A sleep this short does not yield: the program's clock runs ahead of the page's by it,
// up to MaxLeadUs, and the next longer sleep (a retrace, most often) waits until the
// page's clock is there too. The game's many 1 ms delays between its frames then cost one
// yield a frame instead of one each, and each delay is exact: a browser's timer of 1 ms
// fires later than that.
constexpr uint64_t ShortSleepUs = 2000;
// After a second without input or a change of the picture, an idle poll waits up to a
// tenth of a second: input still ends it at once, and a still screen costs the browser a
// tenth of the wake-ups. A program that meanwhile only polls (a menu, a dialog: nothing
// it does depends on time) waits for input alone, with no timer at all.
constexpr uint64_t QuietAfterUs = 1000000;
constexpr uint64_t QuietPollUs = 100000;
constexpr uint64_t UntilInput = ~uint64_t(0);
uint64_t LastActivityUs = 0;
constexpr uint64_t MaxLeadUs = 8000;
uint64_t LeadUs = 0;

bool HandleEvent(const int32_t* f, const char* text) {
    switch (f[0]) {
    case EventKey: {
        HostKeyState s;
        s.shift = f[2] & ModShift;
        s.ctrl = f[2] & ModCtrl;
        s.alt = f[2] & ModLeftAlt;
        s.numLock = f[2] & ModNumLock;
        HostKeyPressed(f[1], s, char(f[3]), text[0] != 0);
        if (text[0]) HostTextTyped(text);
        // A key's text comes with its press in the page: the batch is over.
        HostTypingSettled();
        return true;
    }
    case EventText:
        HostTextTyped(text);
        HostTypingSettled();
        return true;
    case EventMouseMove:
        MouseHostMove(f[1], f[2]);
        return true;
    case EventMouseButtons:
        MouseHostButtons(uint16_t(f[1]));
        return true;
    default:
        return false;
    }
}

// Delivers what the page has queued; true when anything came.
bool TakeEvents() {
    int32_t fields[4];
    char text[32];
    bool any = false;
    while (bludiste_page_next_event(fields, text, int(sizeof text))) any = HandleEvent(fields, text) || any;
    if (any) LastActivityUs = BackendNowUs();
    return any;
}

// Yields to the browser for us (UntilInput: until input alone); the speaker's queue is
// filled first.
void Yield(uint64_t us, bool wake) {
    WebAudioPump(true);
    if (WebAudioPlaying() && us > PlayingSliceUs) us = PlayingSliceUs;
    bludiste_page_wait(us == UntilInput ? -1.0 : double(us) / 1000.0, wake ? 1 : 0);
}

// ---- the virtual clock ----
// Time moves only by the program's sleeps and idle waits, as on the headless backend, up
// to the limit the test sets; there the program stops, the picture is drawn, and the
// events the test sent meanwhile are delivered at that very time when it moves on.

uint64_t ClockLimitUs() { return uint64_t(bludiste_page_clock_limit_us()); }

void HaltAtLimit() {
    for (;;) {
        TakeEvents();
        bludiste_page_draw_now();
        bludiste_page_halted(double(VirtualNowUs));
        if (ClockLimitUs() > VirtualNowUs) break;
        bludiste_page_wait(1000.0, 1);
    }
    TakeEvents();
}

void AdvanceTo(uint64_t t) {
    for (;;) {
        if (VirtualNowUs >= ClockLimitUs()) HaltAtLimit();
        if (VirtualNowUs >= t) return;
        uint64_t limit = ClockLimitUs();
        VirtualNowUs = t < limit ? t : limit;
    }
}

} // namespace

void BackendStart() {
    if (Started) return;
    Started = true;
    Virtual = bludiste_page_virtual_clock() != 0;
    StartMs = bludiste_page_clock_ms();
    bludiste_page_restore_files(GameDir);
}

void BackendPump() {
    if (Virtual) return;     // the events of a test arrive at the halts
    TakeEvents();
    WebAudioPump(false);
}

void BackendStop() {
    if (!Started || Stopped) return;
    Stopped = true;
    bludiste_page_end(FinalTextScreen(true).c_str());
}

namespace {

uint64_t PageNowUs() { return uint64_t((bludiste_page_clock_ms() - StartMs) * 1000.0); }

// After a yield: what is left of the lead, so that the program's clock never goes back.
void SettleLead(uint64_t was) {
    uint64_t page = PageNowUs();
    LeadUs = was > page ? was - page : 0;
}

}   // namespace

uint64_t BackendNowUs() {
    if (Virtual) return VirtualNowUs;
    return PageNowUs() + LeadUs;
}

void BackendSleepUntilUs(uint64_t t) {
    if (Virtual) {
        AdvanceTo(t);
        return;
    }
    BackendPump();
    uint64_t now = BackendNowUs();
    if (t <= now) return;
    if (t - now <= ShortSleepUs && LeadUs + (t - now) <= MaxLeadUs) {
        LeadUs += t - now;
        return;
    }
    LeadUs = 0;
    // Input ends the browser's part of the wait, so that a button takes the moment it
    // changed (a click within a pause of the program's is not seen after it).
    for (uint64_t page = PageNowUs(); page < t; page = PageNowUs()) {
        Yield(t - page, true);
        BackendPump();
    }
}

void BackendIdleWait(uint64_t untilUs) {
    if (Virtual) {
        uint64_t t = untilUs > VirtualNowUs ? untilUs : VirtualNowUs, limit = ClockLimitUs();
        if (limit > VirtualNowUs && limit < t) t = limit;
        AdvanceTo(t);
        return;
    }
    if (TakeEvents()) return;
    uint64_t now = BackendNowUs();
    // An animated screen said when it shows something new: one timer until then.
    untilUs = std::max(untilUs, PlatformProgramStillUntilUs());
    uint64_t wait = untilUs > now + IdleFrameUs ? untilUs - now : IdleFrameUs;
    if (now - LastActivityUs > QuietAfterUs)
        wait = PlatformProgramOnlyPolls() ? UntilInput : std::max(wait, QuietPollUs);
    Yield(wait, true);
    SettleLead(now);
    BackendPump();
}

bool BackendSleepUntilInput(uint64_t untilUs) {
    if (Virtual) return false;
    if (TakeEvents()) return true;
    uint64_t now = BackendNowUs();
    if (untilUs > now) Yield(untilUs - now, true);
    SettleLead(now);
    BackendPump();
    return true;
}

void BackendDisplayChanged() {
    if (Virtual) return;
    LastActivityUs = BackendNowUs();
    bludiste_page_picture_changed();
}

// The retraces the program has waited for: the game's frames, for the benchmark's figure
// of its speed (59.94 a second on the PC).
uint32_t Retraces = 0;

void BackendRetraceReached() { ++Retraces; }

extern "C" EMSCRIPTEN_KEEPALIVE uint32_t bludiste_web_retraces() { return Retraces; }

void BackendWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                      int& hundredths) {
    int32_t f[7];
    bludiste_page_wall_clock(f, double(VirtualNowUs));
    year = f[0];
    month = f[1];
    day = f[2];
    hour = f[3];
    minute = f[4];
    second = f[5];
    hundredths = f[6];
}

std::string BackendProgramPath() { return std::string(GameDir) + "bludiste"; }

// One station: the page has no network.
NetIdentity BackendNetworkIdentity() { return NetIdentity{}; }

void BackendPrintText(const std::string& utf8) { bludiste_page_print(utf8.c_str()); }

// For the page's question before it is closed or reloaded.
extern "C" EMSCRIPTEN_KEEPALIVE int bludiste_web_work_at_stake() { return PlatformWorkAtStake() ? 1 : 0; }

void BackendFileSettled(const std::string& hostPath) { bludiste_page_file_settled(hostPath.c_str()); }

HostKind BackendHostKind() { return HostKind::Page; }

void BackendLineEditing(bool editing, int x, int y, int width, bool digits) {
    bludiste_page_line_editing(editing ? 1 : 0, x, y, width, digits ? 1 : 0);
}
