// The headless backend's controls, for the automation runner, tests and benchmarks.
// Time is virtual: it advances only by the program's own delays, retrace waits and the
// throttling of idle polls, so a scripted run is deterministic.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/pc/net_identity.h"

// Configuration, before the program starts.
void HeadlessSetProgramPath(const std::string& path);     // the "executable" in --dir
// The wall clock reads this at the moment it is set, and runs on with virtual time.
void HeadlessSetWallClock(int year, int month, int day, int hour, int minute, int second);
void HeadlessSetMousePresent(bool present);
// Every file open, read and write waits this long in real time first: a slow share.
void HeadlessSetFileDelay(uint32_t microseconds);
// The call-th call from now that changes a file or a directory fails with error (an errno),
// or with 0 the process is killed there (call 0: no fault); HeadlessFileChanges counts
// those calls since. For the tests of what a failure or a kill leaves.
void HeadlessSetFileFault(uint32_t call, int error);
uint32_t HeadlessFileChanges();
void HeadlessSetNetwork(const NetIdentity& network);
// Called whenever virtual time has advanced, with the time now (microseconds since
// start): the runner delivers what is due and returns the time of its next event
// (UINT64_MAX when none), so that idle sleeps end there.
void HeadlessSetTimeHook(std::function<uint64_t(uint64_t nowUs)> hook);
// Called when the program polls its input and finds nothing new.
void HeadlessSetIdleHook(std::function<void()> hook);
// Whether the idle waits run to an animated screen's next change, as a window's do
// (PlatformProgramStillUntilUs), rather than a frame long, and a sleep that only input may
// cut short sleeps to its end in one step (BackendSleepUntilInput): off unless a test
// turns it on, so that the runner counts the program's polls as a recorded game did.
void HeadlessSetWaitsToNextChange(bool on);

// Input, as host events.
void HeadlessPushKey(uint16_t keyWord);
void HeadlessMouseMove(int x, int y);
void HeadlessMouseButtons(uint16_t mask);
// The window is closed: the program's close handler runs, then HeadlessOnExit, then the
// process ends with status 3.
void HeadlessQuit();
// Called at the very end of a run, ended by the program (status 0) or by a quit (3).
void HeadlessSetExitHook(std::function<void(int status)> hook);

uint64_t HeadlessNowUs();
// The speaker's changes so far, rendered to 48 kHz 16-bit mono samples.
void HeadlessRenderSpeaker(std::string& pcm16);
// The same piece by piece: how many samples there are so far, and samples [first,
// first + count) of them as 16-bit little-endian bytes.
uint64_t HeadlessSpeakerSamples();
void HeadlessRenderSpeakerBytes(uint64_t first, uint32_t count, char* out);
// Whether the picture has a pointer on it now (the shown counter is 0, driver installed).
bool HeadlessPointerShown();
