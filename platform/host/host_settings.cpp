// The window's settings file: its lines read and checked, the file written whole through
// a new file renamed over the old one.
#include "platform/host/host_settings.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "host_texts.h"
#include "platform/host/host_files.h"
#include "platform/host/host_text.h"

// Turns HostSettings into "name = value" lines and back. Reading starts from a default
// HostSettings and applies the lines in order, so a missing file or a rejected line leaves the
// values as they stood. Parser and formatter share the two name tables here, so a spelling is
// changed for both at once. Writing formats the whole struct anew, so a user's own comments and
// unknown lines do not outlast it.
const char* const PadButtonNames[PadButtonCount] = {"a", "b", "x", "y", "back", "start"};

namespace {

// The position is the PadAction number: the parser casts it, the formatter indexes with it. The
// parser's loop runs to a literal 5, which must follow the length of this table.
const char* const ActionNames[] = {"none", "Enter", "Escape", "Space", "Pause"};

std::string Trim(const std::string& s) {
    // For a blank string b is npos and e is never used. Taking off \r lets files with CRLF line
    // ends read alike.
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool ParseYesNo(const std::string& v, bool& out) {
    if (v == "yes") out = true;
    else if (v == "no") out = false;
    else return false;
    return true;
}

// A whole decimal number of at most 6 digits, with an optional minus.
bool ParseInt(const std::string& v, size_t& i, int& out) {
    bool negative = i < v.size() && v[i] == '-';
    if (negative) ++i;
    size_t start = i;
    int n = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && i - start < 6) n = n * 10 + (v[i++] - '0');
    // Six digits keep n well inside an int; a seventh is refused here, so 1234567 fails instead of
    // being cut to 123456. A lone minus fails too, as i is still at start.
    if (i == start || (i < v.size() && v[i] >= '0' && v[i] <= '9')) return false;
    out = negative ? -n : n;
    return true;
}

// WxH+X+Y (X and Y may be negative: +-20), the size within what a window can be.
bool ParsePlace(const std::string& v, HostSettings& s) {
    // In 800x600+-20+30 the plus only separates and the minus belongs to the number: w 800, h 600,
    // x -20, y 30. The size test before each v[i++] keeps a short value from being read past its
    // end.
    size_t i = 0;
    int w, h, x, y;
    if (!ParseInt(v, i, w) || i >= v.size() || v[i++] != 'x' || !ParseInt(v, i, h)) return false;
    if (i >= v.size() || v[i++] != '+' || !ParseInt(v, i, x)) return false;
    if (i >= v.size() || v[i++] != '+' || !ParseInt(v, i, y) || i != v.size()) return false;
    if (w < 640 || h < 480 || w > 16384 || h > 16384 || x < -16384 || x > 16384 || y < -16384 || y > 16384)
        return false;
    // Nothing is stored before every check has passed, so a bad line leaves an earlier place
    // whole.
    s.placeKnown = true;
    s.width = w;
    s.height = h;
    s.x = x;
    s.y = y;
    return true;
}

}   // namespace

bool operator==(const HostSettings& a, const HostSettings& b) {
    // Equal means the same file text: without placeKnown, differing sizes and positions do not
    // count.
    return FormatHostSettings(a) == FormatHostSettings(b);
}

bool ParseHostSettingsLine(const std::string& raw, HostSettings& s, std::string& reason) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
        reason = HostSettingNoValue;
        return false;
    }
    // Split at the first equals sign; a later one belongs to the value.
    std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    bool good = true, known = true;
    if (name == "scale") {
        good = value == "whole" || value == "fill";
        if (good) s.fill = value == "fill";
    } else if (name == "fullscreen") {
        good = ParseYesNo(value, s.fullScreen);
    } else if (name == "window") {
        good = ParsePlace(value, s);
    } else if (name == "volume") {
        size_t i = 0;
        int v = 0;
        // The end test refuses trailing text such as "50%".
        good = ParseInt(value, i, v) && i == value.size() && v >= 0 && v <= 100;
        if (good) s.volume = v;
    } else if (name == "mute") {
        good = ParseYesNo(value, s.mute);
    } else if (name == "pause_on_focus_loss") {
        good = ParseYesNo(value, s.pauseOnFocusLoss);
    } else if (name.rfind("button_", 0) == 0) {
        int button = -1;
        for (int b = 0; b < PadButtonCount; ++b)
            if (name.substr(7) == PadButtonNames[b]) button = b;
        known = button >= 0;
        int action = -1;
        for (int a = 0; a < 5; ++a)
            if (value == ActionNames[a]) action = a;
        good = action >= 0;
        if (known && good) s.pad[button] = PadAction(action);
    } else {
        known = false;
    }
    // An unknown name is reported ahead of its value, which has no meaning without it.
    if (!known) reason = FillText(HostSettingUnknown, {{"name", name}});
    else if (!good) reason = FillText(HostSettingBadValue, {{"name", name}, {"value", value}});
    return known && good;
}

std::string FormatHostSettings(const HostSettings& s) {
    std::string out;
    // Each header line gets its own "# ", which the parser skips. On the last line end is the
    // length, so at passes it and the loop stops.
    for (size_t at = 0, end; at < std::strlen(HostSettingsHeader); at = end + 1) {
        end = std::string(HostSettingsHeader).find('\n', at);
        if (end == std::string::npos) end = std::strlen(HostSettingsHeader);
        out += "# " + std::string(HostSettingsHeader).substr(at, end - at) + "\n";
    }
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    out += std::string("scale = ") + (s.fill ? "fill" : "whole") + "\n";
    out += std::string("fullscreen = ") + yes(s.fullScreen) + "\n";
    // Left out while unknown, so reading the file back leaves placeKnown as it was.
    if (s.placeKnown)
        out += "window = " + std::to_string(s.width) + "x" + std::to_string(s.height) + "+" +
               std::to_string(s.x) + "+" + std::to_string(s.y) + "\n";
    out += "volume = " + std::to_string(s.volume) + "\n";
    out += std::string("mute = ") + yes(s.mute) + "\n";
    out += std::string("pause_on_focus_loss = ") + yes(s.pauseOnFocusLoss) + "\n";
    for (int b = 0; b < PadButtonCount; ++b)
        out += std::string("button_") + PadButtonNames[b] + " = " + ActionNames[int(s.pad[b])] + "\n";
    return out;
}

std::string HostSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dir;
    // A relative path counts as unset and HOME is tried. With neither absolute the result is
    // empty, and then reading gives the defaults and writing fails.
    if (config && config[0] == '/') dir = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        dir = std::string(home) + "/.config";
    else return "";
    return dir + "/bludiste/window.conf";
}

HostSettings ReadHostSettings() {
    HostSettings s;
    std::string path = HostSettingsPath();
    if (path.empty()) return s;
    // Only a regular file is read, and never more than a settings file can hold.
    std::string text;
    // The result is not needed: a failed read leaves text empty, and the defaults are returned.
    ReadHostFile(path, 65536, text, false);
    size_t start = 0;
    // Blank and comment lines count too, so the reported number is the line's place in the file.
    // Of repeated names the last good line wins.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string reason;
        if (!ParseHostSettingsLine(text.substr(start, end - start), s, reason))
            HostSay(FillText(HostSettingIgnored,
                             {{"file", path}, {"line", std::to_string(number)}, {"reason", reason}}));
        start = end + 1;
    }
    return s;
}

bool WriteHostSettings(const HostSettings& s) {
    std::string path = HostSettingsPath();
    if (path.empty()) return false;
    // The directories up to the file's, for this user alone where they are new.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    // A directory that could not be made shows up here, when the new file fails to open.
    return ReplaceHostFile(path, FormatHostSettings(s), 0600);
}
