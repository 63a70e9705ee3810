// The host's pause: the Pause key (and a controller's Start) holds the emulated PC until
// it is pressed again, and the window losing the keyboard holds it until the keyboard
// comes back (unless the host settings turn that off). Paused, the title says so and the
// picture is shown dimmed by the host; display memory is not touched. The title also
// shows a short notice (a screenshot written) for two seconds.
#include "platform/host/host_text.h"
#include "platform/sdl/sdl_host.h"

#include "host_texts.h"

#include <chrono>
#include <string>

namespace {

bool ByKey = false;
bool ByFocus = false;
bool OnFocusLoss = true;
bool Showing = false;   // the title and the dimmed picture say paused
std::string Notice;     // shown in the title until NoticeUntil
std::chrono::steady_clock::time_point NoticeUntil;

void ShowTitle() {
    if (!SdlWindow()) return;
    const char* title = Showing ? (ByKey ? HostPausedTitle : HostFocusPausedTitle) : HostWindowTitle;
    SdlSetWindowTitle(SdlWindow(),
                      Notice.empty() ? title : (std::string(title) + " (" + Notice + ")").c_str());
}

}   // namespace

void SdlTitleNotice(const std::string& text) {
    Notice = text;
    NoticeUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    ShowTitle();
}

void SdlTitleFollow() {
    if (Notice.empty() || std::chrono::steady_clock::now() < NoticeUntil) return;
    Notice.clear();
    ShowTitle();
}

bool SdlTitleNoticeShown() { return !Notice.empty(); }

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
    Notice.clear();
    ShowTitle();
    SdlPresentSetDimmed(paused);
    SdlMarkPictureChanged();
    SdlPresent(true);
}
