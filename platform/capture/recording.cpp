// The recording's lines: written by the recording game, read back by the runner, which
// takes nothing from them it cannot check (numbers in range, plain shot names).
#include "platform/capture/recording.h"

#include <cstdio>
#include <sstream>

namespace {

// Turns a recorded game into text lines and back. The three Format functions build the pieces the
// recorder writes one after another: header, inputs, end. ParseRecording splits the text into
// words line by line and picks a helper by the first word; the helpers refuse values out of range.
// It wants the version line before any other, clock and poll counts that never fall from one input
// to the next, and an end line after the last input.
constexpr const char* Title =
    "# Bludiště: a recorded game (bludiste --record); bludiste-run --replay plays it again.\n"
    "# An input: the emulated clock in microseconds, the program's input polls by then, what.\n";
constexpr int FormatVersion = 1;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Accepts decimal digits only, no sign. Nineteen digits make at most 9999999999999999999, which is
// below 2^64, so value cannot wrap before it is compared with max; a twentieth digit could make it
// wrap. On false, value may already have changed.
bool Number(const std::string& s, uint64_t max, uint64_t& value) {
    if (s.empty() || s.size() > 19) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return value <= max;
}

// Wants exactly the given number of digits: with 4, "1C0D" gives 0x1C0D and "C0D" is refused. The
// callers ask for 4 or 8, which fit into 32 bits.
bool Hex(const std::string& s, size_t digits, uint32_t& value) {
    if (s.size() != digits) return false;
    value = 0;
    for (char c : s) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return false;
        value = (value << 4) | uint32_t(v);
    }
    return true;
}

// A shot lands in the runner's out directory: a plain name, nothing that leads elsewhere.
bool IsPlainName(const std::string& s) {
    // A slash is not among the allowed characters below, so "." and ".." are the names that still
    // have to be refused by hand.
    if (s.empty() || s.size() > 100 || s == "." || s == "..") return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.'))
            return false;
    return true;
}

bool Clock(const std::vector<std::string>& w, RecordingHeader& h) {
    if (w.size() != 3) return false;
    int fields[6];
    // Words has split the date from the time, so they are joined again for one format; fewer than
    // six numbers read means a bad line.
    if (std::sscanf((w[1] + " " + w[2]).c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &fields[0], &fields[1],
                    &fields[2], &fields[3], &fields[4], &fields[5]) != 6)
        return false;
    h.year = fields[0], h.month = fields[1], h.day = fields[2];
    h.hour = fields[3], h.minute = fields[4], h.second = fields[5];
    // %2d also reads a sign, so "-5" arrives as -5: hour, minute and second need their lower
    // bounds as well.
    return h.year >= 1980 && h.year <= 2099 && h.month >= 1 && h.month <= 12 && h.day >= 1 &&
           h.day <= 31 && h.hour <= 23 && h.minute <= 59 && h.second <= 59 && h.hour >= 0 &&
           h.minute >= 0 && h.second >= 0;
}

bool Network(const std::vector<std::string>& w, RecordingHeader& h) {
    if (w.size() == 2 && w[1] == "none") {
        h.network.present = false;
        return true;
    }
    // The word "network", the login, eight hex digits, then up to two flags in either order. The
    // login must be one word, or the digits would no longer be w[2].
    if (w.size() < 3 || w.size() > 5 || !Hex(w[2], 8, h.network.objectId)) return false;
    h.network.present = true;
    h.network.userName = w[1];
    for (size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "supervisor") h.network.supervisor = true;
        else if (w[i] == "remote") h.network.remote = true;
        else return false;
    }
    return true;
}

// Reads "5000 12 key 1C0D" as us 5000, polls 12 and a key. A branch is taken only when name, word
// count and ranges all fit, so a known name with a bad operand ends in false too. e may be partly
// filled by then; the caller drops it.
bool Event(const std::vector<std::string>& w, RecordedEvent& e) {
    if (w.size() < 3 || !Number(w[0], UINT64_MAX / 2, e.us) || !Number(w[1], UINT64_MAX / 2, e.polls))
        return false;
    const std::string& what = w[2];
    uint64_t x = 0, y = 0;
    uint32_t word = 0;
    if (what == "key" && w.size() == 4 && Hex(w[3], 4, word)) {
        e.kind = RecordedKind::Key;
        e.value = uint16_t(word);
    } else if (what == "move" && w.size() == 5 && Number(w[3], 639, x) && Number(w[4], 479, y)) {
        e.kind = RecordedKind::Move;
        e.x = int(x), e.y = int(y);
    } else if (what == "buttons" && w.size() == 4 && Number(w[3], 7, x)) {
        // x is borrowed for the mask here: 0 to 7, one bit for each of three buttons.
        e.kind = RecordedKind::Buttons;
        e.value = uint16_t(x);
    } else if (what == "shot" && w.size() == 4 && IsPlainName(w[3])) {
        e.kind = RecordedKind::Shot;
        e.name = w[3];
    } else if (what == "close" && w.size() == 3) {
        e.kind = RecordedKind::Close;
    } else {
        return false;
    }
    return true;
}

} // namespace

std::string FormatRecordingHeader(const RecordingHeader& h) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "clock %04d-%02d-%02d %02d:%02d:%02d\n", h.year, h.month, h.day,
                  h.hour, h.minute, h.second);
    // The lines of Title start with '#', which ParseRecording skips, so the version line is still
    // the first one it judges.
    std::string out = std::string(Title) + "recording " + std::to_string(FormatVersion) + "\n" + clock;
    out += h.mouse ? "mouse yes\n" : "mouse no\n";
    if (!h.network.present) {
        out += "network none\n";
    } else {
        char id[16];
        // Padded to eight digits because Hex refuses any other length: 0x2A is written as
        // 0000002A.
        std::snprintf(id, sizeof id, "%08X", unsigned(h.network.objectId));
        out += "network " + h.network.userName + " " + id + (h.network.supervisor ? " supervisor" : "") +
               (h.network.remote ? " remote" : "") + "\n";
    }
    return out;
}

std::string FormatRecordedEvent(const RecordedEvent& e) {
    std::string out = std::to_string(e.us) + " " + std::to_string(e.polls) + " ";
    char word[8];
    switch (e.kind) {
    case RecordedKind::Key:
        // Four digits for the same reason: 0x1B becomes 001B.
        std::snprintf(word, sizeof word, "%04X", unsigned(e.value));
        return out + "key " + word + "\n";
    case RecordedKind::Move: return out + "move " + std::to_string(e.x) + " " + std::to_string(e.y) + "\n";
    case RecordedKind::Buttons: return out + "buttons " + std::to_string(e.value) + "\n";
    case RecordedKind::Shot: return out + "shot " + e.name + "\n";
    case RecordedKind::Close: return out + "close\n";
    }
    return out + "\n";
}

std::string FormatRecordingEnd(uint64_t us, uint64_t polls) {
    return "end " + std::to_string(us) + " " + std::to_string(polls) + "\n";
}

// Stops at the first bad line; r then holds just what was read before it. The clock and mouse
// lines may be left out: the defaults of RecordingHeader stand then, 2026-01-01 12:00:00 with a
// mouse.
bool ParseRecording(const std::string& text, Recording& r, std::string& error) {
    r = Recording{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool versionSeen = false;
    // Captures by reference, so number and line are those being read at the time of the call. It
    // returns false so that a failed check can return its result directly.
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why + ": " + line;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Words would skip the '\r' as white space anyway; taking it off keeps it out of the error
        // text, which quotes the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = Words(line);
        // Words yields no empty word, so w[0][0] exists. Standing before the check for the end,
        // this lets blank lines and comments follow the end line.
        if (w.empty() || w[0][0] == '#') continue;
        if (r.ended) return bad("nothing may follow the end");
        if (!versionSeen) {
            if (w.size() != 2 || w[0] != "recording" || w[1] != std::to_string(FormatVersion))
                return bad("a recording starts with \"recording " + std::to_string(FormatVersion) + "\"");
            versionSeen = true;
        } else if (w[0] == "clock") {
            if (!Clock(w, r.header)) return bad("expected clock YYYY-MM-DD HH:MM:SS (1980-2099)");
        } else if (w[0] == "mouse") {
            if (w.size() != 2 || (w[1] != "yes" && w[1] != "no")) return bad("expected mouse yes or mouse no");
            r.header.mouse = w[1] == "yes";
        } else if (w[0] == "network") {
            if (!Network(w, r.header)) return bad("expected network none or network LOGIN HEX8 [supervisor] [remote]");
        } else if (w[0] == "end") {
            if (w.size() != 3 || !Number(w[1], UINT64_MAX / 2, r.endUs) || !Number(w[2], UINT64_MAX / 2, r.endPolls))
                return bad("expected end US POLLS");
            // Equal values pass: a run that is closed can end at the very clock and poll count of
            // its last input.
            if (!r.events.empty() && (r.endUs < r.events.back().us || r.endPolls < r.events.back().polls))
                return bad("the end comes before the last input");
            r.ended = true;
        } else {
            RecordedEvent e;
            if (!Event(w, e)) return bad("expected US POLLS key|move|buttons|shot|close ...");
            // Neither number may fall. Inputs handed over in one step of the clock share its time,
            // so equal ones pass: after "5000 12", another "5000 12" is accepted and "5000 11" is
            // not.
            if (!r.events.empty() && (e.us < r.events.back().us || e.polls < r.events.back().polls))
                return bad("an input before the one above it");
            e.line = number;
            r.events.push_back(e);
        }
    }
    // An empty text, or one of comments alone, ends up here. The message names no line, as none
    // was judged.
    if (!versionSeen) {
        error = "not a recording (no \"recording " + std::to_string(FormatVersion) + "\" line)";
        return false;
    }
    if (!r.ended) {
        error = "the recording has no end line (the game did not end, or the file was cut)";
        return false;
    }
    return true;
}
