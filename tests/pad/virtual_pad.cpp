// The controller code of the window (platform/sdl/sdl_pad.cpp) driven by SDL's virtual
// game controller: plugged in, its d-pad and left stick give the arrow keys' words (the
// very words the keyboard's arrows give, which walk the player), A and B Enter and
// Escape, Start pauses and, paused, nothing but Start acts; a button given another
// action by the settings gives that. Ends with 0, 1 on a failure, 77 where SDL cannot
// make a virtual controller.
#include <cstdio>
#include <vector>

#include "platform/host/host_keys.h"
#include "platform/sdl/sdl_host.h"

namespace {
HostSettings Settings;
bool Paused = false;
std::vector<uint16_t> Words;
SDL_Joystick* Joystick = nullptr;
int Failures = 0;
}   // namespace

// What the controller code reaches in the window's backend.
HostSettings& SdlSettings() { return Settings; }
bool SdlHostPaused() { return Paused; }
void SdlPauseKeyPressed() { Paused = !Paused; }
void KeyboardPushWord(uint16_t word) { Words.push_back(word); }

namespace {

void Pump() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlPadHandleEvent(e);
}

uint16_t Arrow(int usage) { return HostKeyWord(usage, HostKeyState{}, 0); }

// A button pressed and let go, or the stick moved: the words it gave.
std::vector<uint16_t> Button(int button) {
    Words.clear();
    SDL_JoystickSetVirtualButton(Joystick, button, 1);
    Pump();
    SDL_JoystickSetVirtualButton(Joystick, button, 0);
    Pump();
    return Words;
}
std::vector<uint16_t> Stick(int axis, int value) {
    Words.clear();
    SDL_JoystickSetVirtualAxis(Joystick, axis, int16_t(value));
    Pump();
    return Words;
}

void Expect(const char* what, const std::vector<uint16_t>& got, const std::vector<uint16_t>& want) {
    if (got == want) return;
    std::fprintf(stderr, "virtual_pad: FAIL: %s: %zu words", what, got.size());
    for (uint16_t w : got) std::fprintf(stderr, " %04X", w);
    std::fprintf(stderr, "\n");
    ++Failures;
}

}   // namespace

int main() {
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        std::printf("virtual_pad: skipped: no game controllers here (%s)\n", SDL_GetError());
        return 77;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Bludiště test controller";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::printf("virtual_pad: skipped: SDL makes no virtual controller (%s)\n", SDL_GetError());
        return 77;
    }
    Pump();   // plugged in: the code opens it
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    if (!pad) {
        std::fprintf(stderr, "virtual_pad: FAIL: the controller plugged in was not opened\n");
        return 1;
    }
    Joystick = SDL_GameControllerGetJoystick(pad);
    constexpr int Right = 79, Left = 80, Down = 81, Up = 82;
    Expect("d-pad right", Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {Arrow(Right)});
    Expect("d-pad up", Button(SDL_CONTROLLER_BUTTON_DPAD_UP), {Arrow(Up)});
    Expect("d-pad down", Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), {Arrow(Down)});
    Expect("d-pad left", Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), {Arrow(Left)});
    Expect("stick left", Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), {Arrow(Left)});
    Expect("stick held left", Stick(SDL_CONTROLLER_AXIS_LEFTX, -20000), {});
    Expect("stick back to the middle", Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), {});
    Expect("stick down", Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000), {Arrow(Down)});
    Expect("stick barely off the middle", Stick(SDL_CONTROLLER_AXIS_LEFTY, 8000), {});
    Expect("stick up", Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), {Arrow(Up)});
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Expect("A", Button(SDL_CONTROLLER_BUTTON_A), {0x1C0D});
    Expect("B", Button(SDL_CONTROLLER_BUTTON_B), {0x011B});
    Expect("X (nothing by default)", Button(SDL_CONTROLLER_BUTTON_X), {});
    Expect("Start", Button(SDL_CONTROLLER_BUTTON_START), {});
    if (!Paused) ++Failures, std::fprintf(stderr, "virtual_pad: FAIL: Start did not pause\n");
    Expect("d-pad while paused", Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {});
    Expect("A while paused", Button(SDL_CONTROLLER_BUTTON_A), {});
    Button(SDL_CONTROLLER_BUTTON_START);
    if (Paused) ++Failures, std::fprintf(stderr, "virtual_pad: FAIL: Start again did not end the pause\n");
    Settings.pad[2] = PadAction::Space;
    Expect("X given Space by the settings", Button(SDL_CONTROLLER_BUTTON_X), {0x3920});
    SDL_JoystickDetachVirtual(index);
    Pump();   // unplugged: closed
    SDL_Quit();
    if (Failures == 0) std::printf("virtual_pad: ok\n");
    return Failures == 0 ? 0 : 1;
}
