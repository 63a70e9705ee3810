// The host's pause: the Pause key (and a controller's Start) holds the emulated PC until
// it is pressed again, and the window losing the keyboard holds it until the keyboard
// comes back (unless the host settings turn that off). Paused, the title says so and the
// picture is shown dimmed by the host; display memory is not touched.
#include "platform/sdl/sdl_host.h"
#include "platform/host_text.h"

#include "host_texts.h"

namespace {

bool ByKey = false;
bool ByFocus = false;
bool OnFocusLoss = true;
bool Showing = false;      // the title and the dimmed picture say paused

} // namespace

void SdlPauseKeyPressed() { ByKey = !ByKey; }

void SdlPauseFocusChanged(bool lost) { ByFocus = lost && OnFocusLoss; }

void SdlPauseOnFocusLoss(bool on) {
    OnFocusLoss = on;
    if (!on) ByFocus = false;
}

bool SdlHostPaused() { return (ByKey || ByFocus) && SdlWindow() && SdlWindowShown(); }

void SdlShowPause(bool paused) {
    if (paused == Showing || !SdlWindow()) return;
    Showing = paused;
    SdlSetWindowTitle(SdlWindow(), !paused ? HostWindowTitle : ByKey ? HostPausedTitle : HostFocusPausedTitle);
    SdlPresentSetDimmed(paused);
    SdlMarkPictureChanged();
    SdlPresent(true);
}
