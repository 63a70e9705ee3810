// The keyboard BIOS buffer of key words, filled by the backend from host key events.
#include "platform/pc/bios_keyboard.h"

#include "platform/backend.h"
#include "platform/capture/recorder.h"
#include "platform/internal.h"

namespace {

// Keys beyond a full buffer are lost, as with a full BIOS buffer.
constexpr int BufferSize = 16;
uint16_t Buffer[BufferSize];
int Head = 0;     // the oldest word
int Count = 0;

} // namespace

void KeyboardPushWord(uint16_t word) {
    if (RecorderHoldsKey(word)) return;
    if (Count == BufferSize) return;
    Buffer[(Head + Count) % BufferSize] = word;
    ++Count;
}

bool KeyWaiting() {
    BackendPump();
    if (Count > 0) {
        PlatformInputFound();
        return true;
    }
    PlatformIdlePoll();
    return Count > 0;
}

uint16_t KeyRead() {
    BackendPump();
    while (Count == 0) {
        PlatformIdleWait(VgaNextRetraceUs());
        BackendPump();
    }
    uint16_t word = Buffer[Head];
    Head = (Head + 1) % BufferSize;
    --Count;
    PlatformInputFound();
    return word;
}

void KeyboardLineEditing(bool editing, int x, int y, int width, bool digits) {
    BackendLineEditing(editing, x, y, width, digits);
}
