// A game controller through SDL's game-controller interface, plugged in at any time: the
// d-pad and the left stick give the arrow keys, the buttons what the window's settings
// give them (A Enter, B Escape, Start the host's pause unless changed). Nothing of the
// program knows: the keys reach the emulated keyboard as the window's keys do.
#include "platform/host/host_keys.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_host.h"

namespace {

// USB usages of the keys a controller gives.
constexpr int UsageRight = 79, UsageLeft = 80, UsageDown = 81, UsageUp = 82;
constexpr int UsageReturn = 40, UsageEscape = 41, UsageSpace = 44;
// The stick gives its arrow past a third of its way and takes it back under a sixth.
constexpr int StickPress = 11000, StickRelease = 5500;

int StickX = 0, StickY = 0;   // the stick's direction per axis: -1, 0 or 1

void Press(int usage) { KeyboardPushWord(HostKeyWord(usage, HostKeyState{}, 0)); }

void Act(PadAction action) {
    switch (action) {
    case PadAction::Enter: Press(UsageReturn); break;
    case PadAction::Escape: Press(UsageEscape); break;
    case PadAction::Space: Press(UsageSpace); break;
    case PadAction::Pause: SdlPauseKeyPressed(); break;
    case PadAction::None: break;
    }
}

// The settings' button for an SDL button (-1 for the d-pad and buttons without one).
int SettingsButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_BACK: return 4;
    case SDL_CONTROLLER_BUTTON_START: return 5;
    default: return -1;
    }
}

void Button(int button) {
    int arrow = button == SDL_CONTROLLER_BUTTON_DPAD_UP      ? UsageUp
                : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN  ? UsageDown
                : button == SDL_CONTROLLER_BUTTON_DPAD_LEFT  ? UsageLeft
                : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? UsageRight
                                                             : 0;
    int b = SettingsButton(button);
    PadAction action = b >= 0 ? SdlSettings().pad[b] : PadAction::None;
    // Paused, only the button that pauses acts.
    if (SdlHostPaused() && action != PadAction::Pause) return;
    if (arrow) Press(arrow);
    else Act(action);
}

// An axis of the left stick: the arrow once when it leaves the middle for a side.
void Axis(int& direction, int value, int negativeUsage, int positiveUsage) {
    int now = value > StickPress ? 1 : value < -StickPress ? -1 : direction;
    if (value > -StickRelease && value < StickRelease) now = 0;
    if (now != direction && now != 0 && !SdlHostPaused()) Press(now < 0 ? negativeUsage : positiveUsage);
    direction = now;
}

}   // namespace

void SdlPadHandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
            SDL_GameControllerClose(pad);
        StickX = StickY = 0;
        break;
    case SDL_CONTROLLERBUTTONDOWN: Button(e.cbutton.button); break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Axis(StickX, e.caxis.value, UsageLeft, UsageRight);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Axis(StickY, e.caxis.value, UsageUp, UsageDown);
        break;
    default: break;
    }
}
