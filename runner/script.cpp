// The runner's script language: one command a line, "#" starts a comment, blank lines are
// ignored; each command becomes events of the timeline at the script time reached.
#include "runner/script.h"

#include <cctype>

#include "runner/keys.h"

namespace {

constexpr uint64_t MaxWaitMs = 1000000000;   // a wait of over eleven days is a typo
constexpr uint64_t MaxRepeat = 10000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whitespace-separated words; a word starting with "#" ends the line (after keepFirst
// words taken as they are, so that "key #" names the "#" key).
std::vector<std::string> SplitWords(const std::string& s, size_t keepFirst) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        if (i == s.size()) break;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        std::string word = s.substr(start, i - start);
        // With keepFirst 1, "#" as the first word is kept because no word has been stored yet; a
        // later word starting with "#" ends the line. A "#" inside a word, as in "a#b", is an
        // ordinary character.
        if (word[0] == '#' && words.size() >= keepFirst) break;
        words.push_back(word);
    }
    return words;
}

// Decimal digits only, no sign. Twelve digits at most keep the sum far below the 64-bit limit, so
// it cannot wrap round before it is compared with max. Leading zeros count towards the twelve. On
// false, value may already have been changed.
bool ParseNumber(const std::string& s, uint64_t max, uint64_t& value) {
    if (s.empty() || s.size() > 12) return false;
    value = 0;
    for (char c : s) {
        if (!std::isdigit(uint8_t(c))) return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return value <= max;
}

// Case does not matter: "Left" gives 1. The bits are those of the mask in a Buttons event, so the
// caller can combine them directly.
bool ParseButton(const std::string& s, uint16_t& bit) {
    struct Name { const char* name; uint16_t bit; } names[] = {
        {"left", 1}, {"right", 2}, {"middle", 4}};
    std::string lower;
    for (char c : s) lower += char(std::tolower(uint8_t(c)));
    for (const auto& n : names)
        if (lower == n.name) { bit = n.bit; return true; }
    return false;
}

// The name is joined to the output directory to make file names, so path separators and blanks are
// refused, and so are the two directory names.
bool IsPlainName(const std::string& s) {
    if (s.empty() || s.size() > 100 || s == "." || s == "..") return false;
    for (char c : s)
        if (!std::isalnum(uint8_t(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

// Builds the timeline line by line.
struct Builder {
    Script& script;
    uint64_t nowMs = 0;
    // Stops counting at KeyBurst and stays there, so every further press is spaced out until
    // Advance or an idle line sets it back to 0.
    int burst = 0;           // key presses at nowMs so far
    // The mask last sent. Each event carries the whole mask, so a command changes one bit here and
    // leaves the other buttons as they were.
    uint16_t buttons = 0;
    int line = 0;

    // Stamps the event with the current script time and line. The reference points into the vector
    // and is good only until the next Add, so callers fill in their fields at once.
    ScriptEvent& Add(EventKind kind) {
        ScriptEvent e;
        e.timeMs = nowMs;
        e.kind = kind;
        e.line = line;
        script.events.push_back(e);
        return script.events.back();
    }
    void Advance(uint64_t ms) {
        nowMs += ms;
        // A wait of 0 stays at the same moment, so the presses already made there still count.
        if (ms > 0) burst = 0;
    }
    void Press(uint16_t word) {
        // Eighteen presses at 100 ms: sixteen are stamped 100, the seventeenth 120 and the
        // eighteenth 140. What follows starts from 140.
        if (burst >= KeyBurst) nowMs += KeySpacingMs;
        else ++burst;
        Add(EventKind::Key).keyWord = word;
    }
    void Move(uint16_t x, uint16_t y) {
        ScriptEvent& e = Add(EventKind::Move);
        e.x = x;
        e.y = y;
    }
    void SetButtons(uint16_t mask) {
        buttons = mask;
        Add(EventKind::Buttons).buttons = mask;
    }
};

// One command; false with the reason in error.
bool ParseCommand(Builder& b, const std::string& command, const std::string& rest,
                  std::string& error) {
    if (command == "type") {
        // The text is the rest of the line after one blank, taken as it is.
        if (rest.size() < 2 || !IsBlank(rest[0])) {
            error = "type needs a text";
            return false;
        }
        std::vector<uint16_t> words;
        // The whole text is converted before the first press, so a text that fails adds no events.
        if (!TextToKeyWords(rest.substr(1), words, error)) return false;
        for (uint16_t w : words) b.Press(w);
        return true;
    }

    std::vector<std::string> args = SplitWords(rest, command == "key" ? 1 : 0);
    auto argCount = [&](size_t least, size_t most) {
        if (args.size() >= least && args.size() <= most) return true;
        error = args.size() < least ? "missing argument" : "too many arguments";
        return false;
    };
    // Reads args[0] and args[1] unchecked, so argCount must have passed first; the callers ensure
    // it by the order of their || tests.
    auto position = [&](uint16_t& x, uint16_t& y) {
        uint64_t vx, vy;
        if (ParseNumber(args[0], 639, vx) && ParseNumber(args[1], 479, vy)) {
            x = uint16_t(vx);
            y = uint16_t(vy);
            return true;
        }
        error = "a position is X 0-639 and Y 0-479";
        return false;
    };

    if (command == "wait") {
        uint64_t ms;
        if (!argCount(1, 1)) return false;
        if (!ParseNumber(args[0], MaxWaitMs, ms)) {
            error = "wait needs milliseconds";
            return false;
        }
        b.Advance(ms);
        return true;
    }
    if (command == "key") {
        uint16_t word;
        uint64_t times = 1;
        if (!argCount(1, 2)) return false;
        if (!KeyNameToWord(args[0], word)) {
            error = "unknown key \"" + args[0] + "\"";
            return false;
        }
        // ParseNumber has only an upper bound and accepts 0, hence the separate test.
        if (args.size() == 2 && (!ParseNumber(args[1], MaxRepeat, times) || times == 0)) {
            error = "a key is pressed 1 to 10000 times";
            return false;
        }
        for (uint64_t i = 0; i < times; ++i) b.Press(word);
        return true;
    }
    if (command == "mouse") {
        uint16_t x, y;
        if (!argCount(2, 2) || !position(x, y)) return false;
        b.Move(x, y);
        return true;
    }
    if (command == "down" || command == "up") {
        uint16_t bit;
        if (!argCount(1, 1)) return false;
        if (!ParseButton(args[0], bit)) {
            error = "a button is left, right or middle";
            return false;
        }
        // With left and right held the mask is 3; "up left" makes it 3 & ~1 = 2, right still down.
        b.SetButtons(command == "down" ? uint16_t(b.buttons | bit) : uint16_t(b.buttons & ~bit));
        return true;
    }
    if (command == "click") {
        uint16_t x, y, bit = 1;
        if (!argCount(2, 3) || !position(x, y)) return false;
        if (args.size() == 3 && !ParseButton(args[2], bit)) {
            error = "a button is left, right or middle";
            return false;
        }
        // The move comes first so that the press happens at the new position. A click at 200 ms
        // gives the move and the press at 200 and the release at 250, where the next command
        // starts.
        b.Move(x, y);
        b.SetButtons(uint16_t(b.buttons | bit));
        b.Advance(ClickHoldMs);
        b.SetButtons(uint16_t(b.buttons & ~bit));
        return true;
    }
    if (command == "shot") {
        if (!argCount(1, 1)) return false;
        if (!IsPlainName(args[0])) {
            error = "a shot's name has letters, digits, \"-\", \"_\" and \".\" only";
            return false;
        }
        b.Add(EventKind::Shot).name = args[0];
        return true;
    }
    if (command == "idle") {
        if (!argCount(0, 0)) return false;
        b.Add(EventKind::Idle);
        b.burst = 0;   // the keys after it come at a later moment
        return true;
    }
    if (command == "quit") {
        if (!argCount(0, 0)) return false;
        b.Add(EventKind::Quit);
        return true;
    }
    error = "unknown command \"" + command + "\"";
    return false;
}

} // namespace

bool ParseScript(const std::string& text, Script& script, std::string& error) {
    // Drops whatever the caller's script held; the builder below then appends straight into it.
    script = Script();
    Builder b{script};
    bool quitSeen = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string lineText = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++b.line;
        // Lines may end in CR LF; a CR left on would become part of the last word or of a typed
        // text.
        if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();

        size_t i = 0;
        while (i < lineText.size() && IsBlank(lineText[i])) ++i;
        if (i == lineText.size() || lineText[i] == '#') continue;
        size_t commandEnd = i;
        while (commandEnd < lineText.size() && !IsBlank(lineText[commandEnd])) ++commandEnd;
        std::string command = lineText.substr(i, commandEnd - i);

        std::string reason;
        bool good;
        // Blank and comment lines have been skipped by now, so they may still follow quit.
        if (quitSeen) {
            reason = "nothing can follow quit";
            good = false;
        } else {
            good = ParseCommand(b, command, lineText.substr(commandEnd), reason);
        }
        if (!good) {
            error = "line " + std::to_string(b.line) + ": " + reason + ": " + lineText;
            // Events of the good lines before the bad one are dropped, so a failure never leaves
            // half a timeline.
            script = Script();
            return false;
        }
        if (command == "quit") quitSeen = true;
    }
    // Taken from the builder, not from the last event, so a wait at the end of the script counts.
    script.endMs = b.nowMs;
    return true;
}
