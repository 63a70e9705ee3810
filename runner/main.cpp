// bludiste-run: the program on the headless backend, driven by a script, leaving shots,
// the final text screen and the speaker's sound in an out directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/host/host_signals.h"
#include "platform/pc/observe.h"
#include "runner/outputs.h"
#include "runner/replay.h"
#include "runner/script.h"
#include "shell/program.h"

namespace {

constexpr int StatusBadInput = 2, StatusFailure = 1;
// speaker.wav covers at most this much of a run: an hour is 346 MB, a long scripted run
// would otherwise fill the disk.
constexpr int SpeakerLimitMinutes = 60;

const char* const HelpText =
    "usage: bludiste-run --dir DIR --script FILE --out DIR [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                    [--no-mouse] [--net-user NAME --net-id HEX8 [--supervisor] [--remote]]\n"
    "                    [--slow-files US] [--speaker]\n"
    "       bludiste-run --dir DIR --replay RECORDING --out DIR [--speaker]\n"
    "\n"
    "Runs the game from the program directory DIR (its data files are read and written\n"
    "there) on a virtual clock, with the input of the script FILE.\n"
    "\n"
    "  --replay     plays a game recorded by bludiste --record instead of a script: every\n"
    "               key, pointer move, button and close is handed to the program where it\n"
    "               was recorded (at the same virtual time, after the same number of input\n"
    "               polls), every screenshot of the recorded game (F12) is written into the\n"
    "               out directory under its name, and the clock, the mouse and the network\n"
    "               come from the recording. Given the files the recorded game started with,\n"
    "               the run leaves the same shots and files byte for byte. Where the program\n"
    "               goes its own way (an input meets another number of polls, the end comes\n"
    "               elsewhere) the run is ended and fails (status 1)\n"
    "\n"
    "  --clock      the wall clock at the start (default 2026-01-01 12:00:00)\n"
    "  --no-mouse   no mouse driver answers\n"
    "  --net-user, --net-id  a network connection: the login name and the 8 hex digit\n"
    "               object ID; --supervisor grants supervisor rights, --remote puts the\n"
    "               program directory on a network drive\n"
    "  --slow-files every file open, read and write first waits US microseconds of real\n"
    "               time (a slow share, for the stress tests; 0 to 1000000)\n"
    "  --speaker    also write speaker.wav, what the speaker played: the first 60 minutes\n"
    "               of virtual time at most (346 MB); a longer run says so\n"
    "\n"
    "Script: one command a line; \"#\" starts a comment line or, after a blank, ends a line\n"
    "(not in type):\n"
    "  wait MS              let the program run MS milliseconds of virtual time\n"
    "  key NAME [N]         press and release a key N times: one character (s S = 5), Enter\n"
    "                       Escape Backspace Tab Space Up Down Left Right Home End PgUp PgDn\n"
    "                       Insert Delete F1-F12 KP0-KP9 KP. KP/ KP* KP- KP+ KPEnter, with\n"
    "                       any of Shift+ Ctrl+ Alt+ (Ctrl+F11, Alt+Backspace, Shift+Tab)\n"
    "  type TEXT            the UTF-8 text after one blank, a key press per character, so\n"
    "                       that it arrives as written in the program's line editor:\n"
    "                       digits from the keypad, Czech letters composed with the dead\n"
    "                       keys \"=\" (acute) and \"+\" (caron), which come twice for\n"
    "                       themselves\n"
    "  mouse X Y            move the pointer\n"
    "  down BUTTON, up BUTTON   press or release left, right or middle\n"
    "  click X Y [BUTTON]   move, press, 50 ms, release (takes 50 ms of the script)\n"
    "  shot NAME            NAME.png (what the user sees) and NAME.idx (640 x 480 colour\n"
    "                       indices of display memory, no pointer) into the out directory\n"
    "  quit                 close the window\n"
    "  idle                 wait until the program has polled for input twice in a row and\n"
    "                       found nothing (a screen shown and waiting for a key); the\n"
    "                       script time of the lines after it counts from then. The run\n"
    "                       fails when that takes over 60000 ms\n"
    "Everything but wait and idle happens at the script time the waits before it have\n"
    "reached. At most 16 key presses come at one instant; further ones follow 20 ms apart.\n"
    "\n"
    "The end of the script: once its last line is delivered and its time reached, the run\n"
    "is closed as by quit at the program's next idle poll (a screen waiting for input), or\n"
    "2000 ms later at the latest (a program pacing itself with delays never idles). So a\n"
    "last key lets the program finish what the key started. The window opens when the\n"
    "program first enters graphics mode: a quit before that waits for it.\n"
    "\n"
    "The out directory then holds screen.txt (the final text screen, 25 lines of UTF-8)\n"
    "and, with --speaker, speaker.wav (16-bit mono PCM, 48000 Hz).\n"
    "\n"
    "Exit status: 0 the program ended by itself; 3 quit or the end of the script (or the\n"
    "recorded close of the window) ended it; 2 a bad command line, script line or recording;\n"
    "anything else a failure.\n";

// ---- the timeline ----

Script Timeline;
// Index of the first event not yet delivered. It only grows, and equals the number of events once
// all are delivered.
size_t NextEvent = 0;
bool Ending = false;          // the close is under way: nothing more is delivered
// A shot that could not be written does not stop the run; the flag keeps the failure until OnExit
// turns it into status 1.
bool OutputFailed = false;
std::string OutDir;           // ends with '/'

// The end of the script waits this long for the program to idle before it closes anyway.
constexpr uint64_t EndGraceMs = 2000;

// The window opens when graphics mode is first entered; before that there is nothing to
// close, so a quit (or the end of the script) waits for it, polling every millisecond.
bool WindowOpened = false;
constexpr uint64_t WindowPollUs = 1000;

// The answer latches: once mode 12h (640 x 480 in 16 colours) has been seen, a return to text mode
// does not take it back. The mode is looked at only when someone asks.
bool WindowOpen() {
    if (!WindowOpened && VgaCurrentMode() == 0x12) WindowOpened = true;
    return WindowOpened;
}

// Reached from a quit event, from an idle poll and from the end of the grace time; the first one
// wins. Ending is set before the quit is requested, so that a hook called during it would already
// find the run closing.
void EndRun() {
    if (Ending) return;
    Ending = true;
    HeadlessQuit();
}

// Script time ms is due at ms * 1000 + ShiftUs: each idle line reached moves what follows
// to the moment the program idled.
uint64_t ShiftUs = 0;
bool IdleWanted = false;   // an idle line is reached: nothing more until the program idles
uint64_t IdleWantedSinceUs = 0, IdleWantedAtPoll = 0;
const ScriptEvent* IdleLine = nullptr;

// The program idles at an input poll: since the idle line was reached it has polled the
// keyboard or the mouse twice in a row and found nothing, whether it waited in between (a
// title screen pacing itself) or not (a screen that only polls). A screen that is fading
// in polls nothing, so the first idle after a key that changes the screen is on the new
// screen, shown and waiting.
bool ProgramIdles() { return InputPollCount() >= IdleWantedAtPoll + 2 && EmptyInputPollsInARow() >= 2; }

uint64_t DueUs(uint64_t ms) { return ms * 1000 + ShiftUs; }

bool ScriptExhausted(uint64_t nowUs) {
    return NextEvent == Timeline.events.size() && !IdleWanted && nowUs >= DueUs(Timeline.endMs);
}

void Deliver(const ScriptEvent& e) {
    switch (e.kind) {
    case EventKind::Key: HeadlessPushKey(e.keyWord); break;
    case EventKind::Move: HeadlessMouseMove(e.x, e.y); break;
    case EventKind::Buttons: HeadlessMouseButtons(e.buttons); break;
    case EventKind::Shot:
        if (!WriteShot(OutDir, e.name)) {
            std::fprintf(stderr, "bludiste-run: cannot write the shot %s%s (line %d)\n",
                         OutDir.c_str(), e.name.c_str(), e.line);
            OutputFailed = true;
        }
        break;
    case EventKind::Quit: EndRun(); break;
    case EventKind::Idle: break;
    }
}

// The time hook: everything due is delivered in order; the result is when to call again.
// End of the script: once every event is delivered and the script's time is reached, the
// run is closed as by quit at the program's next idle poll (OnIdle), so that a last key
// lets the program finish what it started while a screen waiting for input is closed; a
// program that paces itself with delays never polls idly and is closed EndGraceMs later.
// An idle line reached holds everything after it until the program idles; meanwhile the
// hook is asked again at every poll (its answer is the present), so that the next line is
// delivered at the poll after the one that made it idle.
uint64_t DeliverDue(uint64_t nowUs) {
    if (IdleWanted && ProgramIdles()) {
        IdleWanted = false;
        ShiftUs = nowUs - IdleLine->timeMs * 1000;
    }
    while (!Ending && !IdleWanted && NextEvent < Timeline.events.size() &&
           DueUs(Timeline.events[NextEvent].timeMs) <= nowUs) {
        const ScriptEvent& e = Timeline.events[NextEvent];
        if (e.kind == EventKind::Quit && !WindowOpen()) return nowUs + WindowPollUs;
        ++NextEvent;
        if (e.kind == EventKind::Idle) {
            IdleWanted = true;
            IdleWantedSinceUs = nowUs;
            IdleWantedAtPoll = InputPollCount();
            IdleLine = &e;
        }
        Deliver(e);
    }
    if (Ending) return UINT64_MAX;
    if (IdleWanted) {
        if (nowUs - IdleWantedSinceUs <= IdleLimitMs * 1000) return nowUs;
        std::fprintf(stderr, "bludiste-run: the program did not idle within %llu ms (line %d)\n",
                     static_cast<unsigned long long>(IdleLimitMs), IdleLine->line);
        OutputFailed = true;
        EndRun();
        return UINT64_MAX;
    }
    if (NextEvent < Timeline.events.size()) return DueUs(Timeline.events[NextEvent].timeMs);
    uint64_t endUs = DueUs(Timeline.endMs);
    if (nowUs < endUs) return endUs;
    uint64_t lastUs = endUs + EndGraceMs * 1000;
    if (nowUs < lastUs) return lastUs;
    if (!WindowOpen()) return nowUs + WindowPollUs;
    EndRun();
    return UINT64_MAX;
}

// Delivers nothing itself. An idle poll that comes at the end time but before the last event has
// gone out does not close the run, because ScriptExhausted wants both.
void OnIdle() {
    if (ScriptExhausted(HeadlessNowUs()) && WindowOpen()) EndRun();
}

bool Replaying = false;
bool WriteSpeaker = false;

void OnExit(int) {
    bool screen = WriteScreenText(OutDir);
    bool cut = false;
    bool speaker = !WriteSpeaker || WriteSpeakerWave(OutDir, SpeakerLimitMinutes, cut);
    if (cut)
        std::fprintf(stderr,
                     "bludiste-run: the run was longer than %d minutes: speaker.wav holds only its start\n",
                     SpeakerLimitMinutes);
    if (!screen || !speaker)
        std::fprintf(stderr, "bludiste-run: cannot write screen.txt or speaker.wav into %s\n",
                     OutDir.c_str());
    bool asRecorded = !Replaying || ReplayEndedAsRecorded();
    if (!screen || !speaker || OutputFailed || !asRecorded) std::exit(StatusFailure);
}

// ---- the command line ----

struct Options {
    std::string dir, script, out, replay;
    bool clockGiven = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool noMouse = false;
    bool userGiven = false, idGiven = false;
    int fileDelayUs = -1;
    bool speaker = false;
    NetIdentity network;
};

// Reads exactly the given count of decimal digits, with no sign or blank allowed: "08" gives 8.
// Too short a string fails. The callers pass at most seven digits, so the value cannot overflow;
// on failure it may hold a partial number.
bool ParseFixedNumber(const std::string& s, size_t at, size_t digits, int low, int high,
                      int& value) {
    value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return value >= low && value <= high;
}

// "YYYY-MM-DD HH:MM:SS", a date DOS can hold (1980-2099).
bool ParseClock(const std::string& s, Options& o) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return false;
    // The fields go straight into the options, so a failure can leave some of them filled; the
    // caller then rejects the whole command line.
    if (!ParseFixedNumber(s, 0, 4, 1980, 2099, o.year) ||
        !ParseFixedNumber(s, 5, 2, 1, 12, o.month) || !ParseFixedNumber(s, 8, 2, 1, 31, o.day) ||
        !ParseFixedNumber(s, 11, 2, 0, 23, o.hour) ||
        !ParseFixedNumber(s, 14, 2, 0, 59, o.minute) ||
        !ParseFixedNumber(s, 17, 2, 0, 59, o.second))
        return false;
    // February has 29 here, and the last test strikes that day out in other than leap years:
    // 2023-02-29 passes the table and fails there. The month is already known to be 1-12, so the
    // index stays inside the table.
    static const int monthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = o.year % 4 == 0 && (o.year % 100 != 0 || o.year % 400 == 0);
    return o.day <= monthDays[o.month - 1] && !(o.month == 2 && o.day == 29 && !leap);
}

// Takes either case and no prefix. Eight digits of four bits fill the 32 bits exactly, so no shift
// loses anything: "0000001F" gives 31.
bool ParseObjectId(const std::string& s, uint32_t& id) {
    if (s.size() != 8) return false;
    id = 0;
    for (char c : s) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        id = (id << 4) | uint32_t(v);
    }
    return true;
}

// False with the reason in error.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    bool supervisor = false, remote = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            if (!into.empty()) {
                error = arg + " is given twice";
                return false;
            }
            into = argv[++i];
            if (into.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };
        std::string clock, id;
        if (arg == "--dir") {
            if (!value(o.dir)) return false;
        } else if (arg == "--script") {
            if (!value(o.script)) return false;
        } else if (arg == "--out") {
            if (!value(o.out)) return false;
        } else if (arg == "--replay") {
            if (!value(o.replay)) return false;
        } else if (arg == "--clock") {
            if (o.clockGiven) { error = "--clock is given twice"; return false; }
            if (!value(clock)) return false;
            if (!ParseClock(clock, o)) {
                error = "--clock wants \"YYYY-MM-DD HH:MM:SS\" (1980-2099): " + clock;
                return false;
            }
            o.clockGiven = true;
        } else if (arg == "--no-mouse") {
            o.noMouse = true;
        } else if (arg == "--speaker") {
            o.speaker = true;
        } else if (arg == "--net-user") {
            if (!value(o.network.userName)) return false;
            o.userGiven = true;
        } else if (arg == "--net-id") {
            if (o.idGiven) { error = "--net-id is given twice"; return false; }
            if (!value(id)) return false;
            if (!ParseObjectId(id, o.network.objectId)) {
                error = "--net-id wants exactly 8 hex digits: " + id;
                return false;
            }
            o.idGiven = true;
        } else if (arg == "--supervisor") {
            supervisor = true;
        } else if (arg == "--remote") {
            remote = true;
        } else if (arg == "--slow-files") {
            std::string us;
            if (o.fileDelayUs >= 0) { error = "--slow-files is given twice"; return false; }
            if (!value(us)) return false;
            int delay = 0;
            if (us.size() > 7 || !ParseFixedNumber(us, 0, us.size(), 0, 1000000, delay)) {
                error = "--slow-files wants microseconds from 0 to 1000000: " + us;
                return false;
            }
            o.fileDelayUs = delay;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    if (!o.replay.empty()) {
        if (!o.script.empty()) {
            error = "--replay plays a recording instead of a script: not both";
            return false;
        }
        if (o.clockGiven || o.noMouse || o.userGiven || o.idGiven || supervisor || remote) {
            error = "--replay takes the clock, the mouse and the network from the recording";
            return false;
        }
        if (o.dir.empty() || o.out.empty()) {
            error = "--dir, --replay and --out are required";
            return false;
        }
        return true;
    }
    if (o.dir.empty() || o.script.empty() || o.out.empty()) {
        error = "--dir, --script and --out are required";
        return false;
    }
    if (o.userGiven != o.idGiven) {
        error = "--net-user and --net-id go together";
        return false;
    }
    if ((supervisor || remote) && !o.userGiven) {
        error = "--supervisor and --remote need --net-user and --net-id";
        return false;
    }
    o.network.present = o.userGiven;
    o.network.supervisor = supervisor;
    o.network.remote = remote;
    return true;
}

// Returns the status so that main can report and leave in one statement.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "bludiste-run: %s\n", message.c_str());
    std::fprintf(stderr, "(bludiste-run --help tells the usage)\n");
    return StatusBadInput;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    IgnoreFileSizeSignal();
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(HelpText, stdout);
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) return BadInput(error);

    std::error_code ec;
    if (!fs::is_directory(options.dir, ec)) return BadInput("no directory " + options.dir);
    OutDir = options.out;
    if (OutDir.back() != '/') OutDir += '/';
    Replaying = !options.replay.empty();
    WriteSpeaker = options.speaker;
    if (Replaying) {
        if (!fs::is_regular_file(options.replay, ec)) return BadInput("cannot read the recording " + options.replay);
        if (!PrepareReplay(options.replay, OutDir, error)) return BadInput(error);
    } else {
        std::ifstream scriptFile(options.script, std::ios::binary);
        if (!fs::is_regular_file(options.script, ec) || !scriptFile)
            return BadInput("cannot read the script " + options.script);
        std::stringstream scriptText;
        scriptText << scriptFile.rdbuf();
        if (!ParseScript(scriptText.str(), Timeline, error))
            return BadInput(options.script + ": " + error);
    }

    fs::create_directories(options.out, ec);
    if (!fs::is_directory(options.out, ec)) return BadInput("cannot make the directory " + options.out);

    std::string dir = fs::absolute(options.dir, ec).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    HeadlessSetProgramPath(dir + (dir == "/" ? "" : "/") + "bludiste");
    if (Replaying) {
        HeadlessSetTimeHook(ReplayDue);
    } else {
        if (options.clockGiven)
            HeadlessSetWallClock(options.year, options.month, options.day, options.hour,
                                 options.minute, options.second);
        HeadlessSetMousePresent(!options.noMouse);
        if (options.fileDelayUs > 0) HeadlessSetFileDelay(uint32_t(options.fileDelayUs));
        HeadlessSetNetwork(options.network);
        HeadlessSetTimeHook(DeliverDue);
        HeadlessSetIdleHook(OnIdle);
    }
    HeadlessSetExitHook(OnExit);

    BackendSetCloseHandler(EndOnWindowClose);
    BackendStart();
    RunProgram();
    BackendStop();
    return 0;
}
