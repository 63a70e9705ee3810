// The window's own settings, kept by the host side in a text file of the player's
// (${XDG_CONFIG_HOME:-~/.config}/bludiste/window.conf), apart from the game's NASTAV.CFG:
// the scaling mode, full screen, the window's last size and place, the volume, mute,
// pause on focus loss and the controller's buttons. One "name = value" a line, "#"
// comments; every value is checked, and a bad line is reported once and ignored (the
// next write leaves it out). The file is replaced whole when a value changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a controller button gives the emulated PC (the d-pad and the left stick always
// give the arrows).
enum class PadAction : uint8_t { None, Enter, Escape, Space, Pause };

// The buttons that can be given an action, in the file's order.
constexpr int PadButtonCount = 6;
extern const char* const PadButtonNames[PadButtonCount];   // a b x y back start

struct HostSettings {
    bool fill = false;         // scale = whole | fill
    bool fullScreen = false;   // fullscreen = yes | no
    bool placeKnown = false;   // window = WxH+X+Y, as it last was
    int width = 0, height = 0, x = 0, y = 0;
    int volume = 100;               // volume = 0 to 100 (per cent)
    bool mute = false;              // mute = yes | no
    bool pauseOnFocusLoss = true;   // pause_on_focus_loss = yes | no
    PadAction pad[PadButtonCount] = {PadAction::Enter, PadAction::Escape, PadAction::None,
                                     PadAction::None,  PadAction::None,   PadAction::Pause};
};

bool operator==(const HostSettings& a, const HostSettings& b);

// One line of the file into s; false with a reason (UTF-8, for the terminal) when it is
// not a setting this program knows with a value it takes. Blank and comment lines are
// good and change nothing.
bool ParseHostSettingsLine(const std::string& line, HostSettings& s, std::string& reason);
// The text of the file for s.
std::string FormatHostSettings(const HostSettings& s);

// The file's path ("" where neither XDG_CONFIG_HOME nor HOME says where it would be).
std::string HostSettingsPath();
// Reads the file (defaults where it is missing); each bad line is told on the terminal.
HostSettings ReadHostSettings();
// Replaces the file with s (a new file renamed over the old one, the directory made
// first); false when it could not be written.
bool WriteHostSettings(const HostSettings& s);
