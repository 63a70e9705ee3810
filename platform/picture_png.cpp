// The picture through libpng: 8-bit RGB rows of the composed frame.
#include "platform/picture_png.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <vector>

#include "platform/observe.h"

namespace {

constexpr int Width = 640, Height = 480;

std::FILE* OpenForWriting(const std::string& path, bool exclusive) {
    if (!exclusive) return std::fopen(path.c_str(), "wb");
    // O_EXCL makes the open fail when the path exists, so a file already there is left as it is;
    // the "wb" above would empty it.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    // Once fdopen succeeds, fclose closes fd as well; only here is it still ours to close.
    if (!f) close(fd);
    return f;
}

// The rows into f, which it closes; false when libpng or the file fails.
bool WriteRows(std::FILE* f, const std::vector<uint8_t>& rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // A libpng error in any call below jumps back here. png, info and f are not changed after
    // setjmp, so they still hold their values.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < Height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb.data() + size_t(y) * Width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the file only now, so a full disk can first show here.
    return std::fclose(f) == 0;
}

} // namespace

bool WritePicturePng(const std::string& path, bool exclusive) {
    std::vector<uint32_t> frame(size_t(Width) * Height);
    ComposeFrame(frame.data(), true);
    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        // The bytes go out red, green, blue: 0x123456 becomes 12 34 56 in hex.
        rgb[3 * i] = uint8_t(frame[i] >> 16);
        rgb[3 * i + 1] = uint8_t(frame[i] >> 8);
        rgb[3 * i + 2] = uint8_t(frame[i]);
    }
    std::FILE* f = OpenForWriting(path, exclusive);
    if (!f) return false;
    if (WriteRows(f, rgb)) return true;
    // Takes away the partial file. A failed open has returned before this, so a file that
    // exclusive refused to replace is not removed.
    std::remove(path.c_str());
    return false;
}
