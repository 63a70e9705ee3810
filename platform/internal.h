// Between the shared emulation (platform/*.cpp) and the backend behind it
// (platform/sdl/ or platform/headless/). The program never includes this.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/net_identity.h"

// ---- provided by the backend ----
// The backend's clock in microseconds since start: real time, or the virtual clock.
uint64_t BackendNowUs();
// Sleeps until t (pumping host events meanwhile; the virtual clock jumps there).
void BackendSleepUntilUs(uint64_t t);
// A poll found nothing new: sleep until untilUs (the next retrace), or less when input
// arrives; nothing the program can see changes before either.
void BackendIdleWait(uint64_t untilUs);
// A sleep of the program's that only input may cut short (a picture shown until a key or
// its time): a backend on real time sleeps until untilUs or input and returns true; the
// headless one returns false at once, and the program sleeps its steps as ever.
bool BackendSleepUntilInput(uint64_t untilUs);
// Display memory, colour registers, the mode or the pointer changed since the last frame.
void BackendDisplayChanged();
// The program has reached a vertical retrace: the picture is shown now.
void BackendRetraceReached();
// The host's wall clock (local time), the program's own path, the network identity.
void BackendWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                      int& hundredths);
std::string BackendProgramPath();
NetIdentity BackendNetworkIdentity();
// The real station's identity (host_identity.cpp): on the network only when dir, the
// program's directory, lies on a network file system.
NetIdentity HostNetworkIdentity(const std::string& dir);
// Function 09h output (UTF-8): the terminal, or the headless text screen.
void BackendPrintText(const std::string& utf8);
// The file at hostPath has reached a whole new state: a handle that wrote or created it was
// closed, it was renamed to or from that name, or it was deleted. A backend that keeps the
// files elsewhere than the host's disk stores that state now; the others do nothing.
void BackendFileSettled(const std::string& hostPath);
// The program edits a line of text (digits: a number) at (x, y), width pixels wide, or no
// longer: a host whose keyboard is shown only on demand shows it meanwhile; the others do
// nothing.
void BackendLineEditing(bool editing, int x, int y, int width, bool digits);

// ---- provided by the shared emulation, for the backends ----
// The program's idle waits of the last tenth of a second had nothing between them but
// polls that found nothing: no sleep, no look at the clock or the retrace, no change to the picture or the
// speaker, no file access. Nothing it shows can change before input comes, so a backend
// on real time may wait for input alone (the idle wait's time is then only a bound).
bool PlatformProgramOnlyPolls();
// The program said that what it shows changes next at this time (a retrace) unless input
// comes, and has done nothing but poll since: a backend on real time may let its idle waits
// run until then, the frames between going by in one wait. 0 when it said nothing.
uint64_t PlatformProgramStillUntilUs();
void KeyboardPushWord(uint16_t word);            // a key word into the BIOS buffer
void MouseHostMove(int x, int y);                // clamped to 0-639, 0-479
// The host's buttons now; a press reads down for a hand's click (100 ms) at least.
void MouseHostButtons(uint16_t mask);
// The host pointer entered or left the window: the emulated pointer is drawn only inside.
void MouseHostInside(bool inside);
// The window was closed: runs the program's close handler once, then BackendStop, then
// ends the process with status (0 in the game, 3 in the runner). A backend ignores
// close events while PlatformCloseInProgress() (the handler may pump and poll).
[[noreturn]] void PlatformWindowClosed(int status);
bool PlatformCloseInProgress();
// The program's answer to BackendSetWorkAtStake's question (false when none was set).
bool PlatformWorkAtStake();
// The status PlatformWindowClosed was given, 0 when the program ends by itself.
int PlatformCloseStatus();
// Whether a mouse driver answers (set before the program starts; present by default).
void MouseSetDriverPresent(bool present);
// The picture changed since the last take: true once, then false until the next change
// (PresentTakeChanges takes it). BackendDisplayChanged is called at the first change
// after a take and at every mode set, so a backend may use either.
bool VgaTakeDirty();
// Renders the speaker for samples [first, first + count) at 48 kHz, sample 0 at time 0.
void SpeakerRender(int16_t* out, uint64_t first, uint32_t count);
constexpr uint32_t SpeakerSampleRate = 48000;
// The same at any times: sample i at first + i * step (in 48 kHz samples), for a stream
// whose device runs a little faster or slower than our clock.
void SpeakerRenderAt(int16_t* out, double first, double step, uint32_t count);
// A stream to a sound device that asks for blocks at its own pace and on its own clock:
// each block starts where the last one ended, rendered a little faster or slower while
// the device's clock drifts from ours, so that no sample is repeated or dropped. Only a
// device that stalled (far behind or ahead) is put back on our clock at once.
struct SpeakerStream {
    bool started = false;
    double next = 0;              // our time (samples) of the next block's first sample
    double averageDrift = 0;      // how far next is ahead of where it should be, averaged
    double step = 1;              // our samples a device sample, for the last block
};
// A block of count samples, asked for at nowUs (our clock) and heard latencyUs later.
void SpeakerStreamFill(SpeakerStream& stream, int16_t* out, uint32_t count, uint64_t nowUs,
                       uint64_t latencyUs);
// Whether the speaker's gate is open (a tone may sound), and since when it has been open,
// or shut: a backend may leave its sound device closed while it is silent.
bool SpeakerSounding(uint64_t& sinceUs);
// The player's volume after the rendering: a gain of 256 is the speaker's own level.
// VolumeGain: the gain of a volume in per cent (0 to 100, clamped; the amplitude follows
// it). ApplyGain scales count samples in place.
int VolumeGain(int percent);
void ApplyGain(int16_t* samples, uint32_t count, int gain);
// For a backend that renders as it plays, in ever later windows: changes more than a
// second behind the window rendered last may be forgotten. Without it all are kept.
void SpeakerForgetRendered();

// Every DOS open, read and write first waits this long (0: not at all), a slow share for
// the stress tests.
void PlatformSetFileDelay(uint32_t microseconds);
// A fault for the tests: the call-th call from now that changes a file or a directory
// (an open that creates, a write, a cut, a commit, a rename, a delete, a change of rights)
// fails with error (an errno), or with error 0 the process is killed with SIGKILL there;
// call 0 clears it. PlatformFileChanges counts those calls from the last setting.
void PlatformSetFileFault(uint32_t call, int error);
uint32_t PlatformFileChanges();

// ---- shared emulation, between its own files ----
// The emulated PC's clock: the backend's, or while a game is recorded the recorder's,
// which moves only where the program sleeps or waits idly (as the headless one does).
// Everything the program observes of time goes through these.
uint64_t PlatformNowUs();
void PlatformClockSleepUntil(uint64_t t);
void PlatformIdleWait(uint64_t untilUs);
void PlatformWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& hundredths);
// The host asks for the window to close: at once, or while a game is recorded where the
// emulated clock next moves on.
void PlatformCloseRequested(int status);
// Marks the picture changed (display memory, colour registers, mode, pointer).
void PlatformDisplayChanged();
// Sleeps until t on behalf of the program (a delay or a retrace wait): such an advance
// of the clock ends a run of idle polls.
void PlatformSleepUntilUs(uint64_t t);
// The program found a retrace it had not seen yet (its wait was over at once, an idle
// poll having slept up to it): that ends a run of idle polls as a sleep does, so a loop
// that polls and then waits for the retrace runs once a displayed frame.
void PlatformRetraceFound();
// A keyboard or mouse poll found nothing new (from the second one in a row without a
// sleep of the program's own, the poll sleeps until the next retrace or input), or found
// something.
void PlatformIdlePoll();
void PlatformInputFound();
// The program did something that depends on time or that can be seen or heard (see
// PlatformProgramOnlyPolls); the clock, sleeps and wall clock count by themselves.
void PlatformProgramActed();
// The program shows nothing new before untilUs unless input comes (VgaNextChangeAt); it
// holds until the program does anything but poll and find nothing.
void PlatformStillUntil(uint64_t untilUs);
// The start of the next retrace after now (backend clock, µs): a frame later at most.
uint64_t VgaNextRetraceUs();
// An idle wait that began before the retrace at fromUs ran on past it to the program's
// next change: the retraces it went past are told to the program (VgaRetracesWaitedOut).
void VgaRetracesPassedSince(uint64_t fromUs);
