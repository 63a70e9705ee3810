// The recorded game handed to the program point by point, checked at every input.
#include "runner/replay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/capture/picture_png.h"
#include "platform/capture/recording.h"
#include "platform/headless/headless.h"
#include "platform/pc/observe.h"

namespace {

// A recording that ended by the program's own end is given this long past its end before
// the run is closed as gone astray.
constexpr uint64_t EndGraceUs = 2000000;

Recording Recorded;
std::string OutDir;          // ends with '/'
// Index of the first event not yet handed over; equal to the number of events once all are used
// up.
size_t Next = 0;
// Set once the quit has been requested: ReplayDue then hands over nothing more, and GoneAstray
// does not ask a second time.
bool Closing = false;
bool Astray = false;

// Only the first divergence is printed. Astray is never cleared, so the run fails in
// ReplayEndedAsRecorded however it ends afterwards.
void GoneAstray(const std::string& what) {
    if (!Astray) std::fprintf(stderr, "bludiste-run: the replay went its own way: %s\n", what.c_str());
    Astray = true;
    if (!Closing) {
        Closing = true;
        HeadlessQuit();
    }
}

void HandOver(const RecordedEvent& e) {
    switch (e.kind) {
    case RecordedKind::Key: HeadlessPushKey(e.value); break;
    case RecordedKind::Move: HeadlessMouseMove(e.x, e.y); break;
    case RecordedKind::Buttons: HeadlessMouseButtons(e.value); break;
    case RecordedKind::Shot:
        if (!WritePicturePng(OutDir + e.name, false, false))   // as the game writes it
            GoneAstray("cannot write the shot " + OutDir + e.name);
        break;
    case RecordedKind::Close:
        // A recorded close is a regular end: Closing stops the loop in ReplayDue while Astray
        // stays false, and the end is still checked against the recording.
        Closing = true;
        HeadlessQuit();
        break;
    }
}

} // namespace

bool PrepareReplay(const std::string& file, const std::string& outDir, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseRecording(text.str(), Recorded, error)) {
        error = file + ": " + error;
        return false;
    }
    OutDir = outDir;
    const RecordingHeader& h = Recorded.header;
    HeadlessSetWallClock(h.year, h.month, h.day, h.hour, h.minute, h.second);
    HeadlessSetMousePresent(h.mouse);
    HeadlessSetNetwork(h.network);
    return true;
}

uint64_t ReplayDue(uint64_t nowUs) {
    // Events with the same time are all handed over in one call, in recorded order. Closing is
    // tested again each round because HandOver may set it.
    while (!Closing && Next < Recorded.events.size() && Recorded.events[Next].us <= nowUs) {
        const RecordedEvent& e = Recorded.events[Next++];
        // The count must match exactly; too few polls is as much a divergence as too many.
        if (InputPollCount() != e.polls) {
            GoneAstray("line " + std::to_string(e.line) + " comes after " + std::to_string(e.polls) +
                       " polls of the input, the program has made " + std::to_string(InputPollCount()));
            return UINT64_MAX;
        }
        HandOver(e);
    }
    if (Closing) return UINT64_MAX;
    if (Next < Recorded.events.size()) return Recorded.events[Next].us;
    // Reached with every event handed over and no close among them. With a recorded end at 5000000
    // the hook asks to be called at 7000000, and a call at or after that moment means the program
    // is still running.
    uint64_t last = Recorded.endUs + EndGraceUs;
    if (nowUs < last) return last;
    GoneAstray("the program did not end where the recorded game ended");
    return UINT64_MAX;
}

bool ReplayEndedAsRecorded() {
    // GoneAstray has already told the reason, so no second message is printed.
    if (Astray) return false;
    uint64_t now = HeadlessNowUs(), polls = InputPollCount();
    // The end must agree to the microsecond and to the poll, with no input left over.
    if (Next == Recorded.events.size() && now == Recorded.endUs && polls == Recorded.endPolls) return true;
    std::fprintf(stderr,
                 "bludiste-run: the replay went its own way: it ended at %llu us after %llu polls, "
                 "with %zu of %zu inputs handed over; the recorded game at %llu us after %llu polls\n",
                 (unsigned long long)now, (unsigned long long)polls, Next, Recorded.events.size(),
                 (unsigned long long)Recorded.endUs, (unsigned long long)Recorded.endPolls);
    return false;
}
