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

void ScreenshotKeyPressed() {
    if (RecorderHoldsScreenshot()) return;
    std::string name;
    WriteScreenshot(name);
}

bool WriteScreenshot(std::string& name) {
    const std::string dir = DosProgramDir();
    std::error_code ec;
    for (int n = 1; n <= MostScreenshots; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "snimek-%04d.png", n);
        name = candidate;
        if (std::filesystem::exists(std::filesystem::symlink_status(dir + name, ec))) continue;
        if (WritePicturePng(dir + name, true)) return true;
        if (errno != EEXIST) break;
    }
    HostSay(FillText(HostScreenshotFailed, {{"dir", dir}}));
    return false;
}
