// The picture through libpng: 8-bit RGB rows of the composed frame.
#include "platform/capture/picture_png.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/capture/png_file.h"
#include "platform/pc/observe.h"

namespace {

// Composes the current frame, unpacks it to three bytes a pixel and hands it to the PNG writer.
// The file is opened only once the picture is complete, and is removed again when writing it
// fails.
constexpr int Width = 640, Height = 480;

std::FILE* OpenForWriting(const std::string& path, bool exclusive) {
    if (!exclusive) return std::fopen(path.c_str(), "wb");
    // O_CREAT with O_EXCL tests and creates in one step: a path already taken fails with EEXIST,
    // which WriteScreenshot looks for before it tries the next number.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

} // namespace

bool WritePicturePng(const std::string& path, bool exclusive, bool withPointer) {
    std::vector<uint32_t> frame(size_t(Width) * Height);
    ComposeFrame(frame.data(), withPointer);
    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        // A pixel 0x00FF8000 becomes the bytes FF 80 00, red first; bits 24 to 31 are dropped.
        rgb[3 * i] = uint8_t(frame[i] >> 16);
        rgb[3 * i + 1] = uint8_t(frame[i] >> 8);
        rgb[3 * i + 2] = uint8_t(frame[i]);
    }
    std::FILE* f = OpenForWriting(path, exclusive);
    if (!f) return false;
    if (WritePngRows(f, Width, Height, false, rgb.data())) return true;
    std::remove(path.c_str());
    return false;
}
