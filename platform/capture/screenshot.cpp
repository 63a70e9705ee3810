// The screenshot into the game directory, under the first number not taken; an existing
// file is never written over.
#include "platform/capture/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "host_texts.h"
#include "platform/capture/picture_png.h"
#include "platform/capture/recorder.h"
#include "platform/host/host_text.h"
#include "platform/pc/dos.h"

namespace {
constexpr int MostScreenshots = 9999;
}

std::string ScreenshotKeyPressed() {
    if (RecorderHoldsScreenshot()) return "";
    std::string name;
    return WriteScreenshot(name) ? name : std::string();
}

bool WriteScreenshot(std::string& name) {
    const std::string dir = DosProgramDir();
    std::error_code ec;
    for (int n = 1; n <= MostScreenshots; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "snimek-%04d.png", n);
        name = candidate;
        if (std::filesystem::exists(std::filesystem::symlink_status(dir + name, ec))) continue;
        // The picture without the game's pointer, which only stands where the mouse is.
        if (WritePicturePng(dir + name, true, false)) return true;
        if (errno != EEXIST) break;
    }
    HostSay(FillText(HostScreenshotFailed, {{"dir", dir}}));
    return false;
}
