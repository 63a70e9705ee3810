// The runner's script: parsing its lines into a timeline of input events, each at the
// script time (milliseconds of virtual time) the waits before it have reached. An idle
// line stops the timeline until the program polls for input and finds none; the script
// time of what follows then counts from that moment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class EventKind : uint8_t {
    Key,       // keyWord into the keyboard BIOS buffer
    Move,      // the pointer to (x, y)
    Buttons,   // the mouse buttons become buttons (bit 0 left, 1 right, 2 middle)
    Shot,      // name.png and name.idx into the out directory
    Quit,      // the window is closed
    Idle,      // what follows waits for the program's next idle poll; its times count from then
};

struct ScriptEvent {
    uint64_t timeMs = 0;
    EventKind kind = EventKind::Key;
    uint16_t keyWord = 0;
    uint16_t x = 0, y = 0;
    uint16_t buttons = 0;
    std::string name;
    int line = 0;              // the script line it comes from
};

struct Script {
    std::vector<ScriptEvent> events;   // in delivery order, times never decreasing
    uint64_t endMs = 0;                // the script time reached by its last line
};

// The keyboard BIOS buffer holds 16 words: a 17th press at one instant follows the one
// before it by this much, and so does every further press (the script time moves on).
constexpr int KeyBurst = 16;
constexpr uint64_t KeySpacingMs = 20;
// A click holds its button this long; the click occupies that much of the timeline.
constexpr uint64_t ClickHoldMs = 50;
// An idle line fails the run when the program has not idled this long after it was reached.
constexpr uint64_t IdleLimitMs = 60000;

// Parses the whole script. On a bad line: false, and error names the line number and text.
bool ParseScript(const std::string& text, Script& script, std::string& error);
