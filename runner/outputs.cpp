// The runner's output files: PNG and index shots of the picture, the text screen as
// UTF-8 and the speaker as a WAVE file.
#include "runner/outputs.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/codepage.h"
#include "platform/headless/headless.h"
#include "platform/observe.h"

namespace {

constexpr int Width = 640, Height = 480;

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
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
    return std::fclose(f) == 0;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

bool WriteShot(const std::string& dir, const std::string& name) {
    std::vector<uint32_t> frame(size_t(Width) * Height);
    ComposeFrame(frame.data(), true);
    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        rgb[3 * i] = uint8_t(frame[i] >> 16);
        rgb[3 * i + 1] = uint8_t(frame[i] >> 8);
        rgb[3 * i + 2] = uint8_t(frame[i]);
    }
    std::string indices(size_t(Width) * Height, '\0');
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) indices[size_t(y) * Width + x] = char(VgaPixel(x, y));
    bool png = WritePng(dir + name + ".png", rgb);
    bool idx = WriteBytes(dir + name + ".idx", indices);
    return png && idx;
}

bool WriteScreenText(const std::string& dir) {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        std::u32string cells;
        for (int column = 0; column < 80; ++column)
            cells += CodePageToUnicode(TextScreenCharacter(row, column));
        while (!cells.empty() && cells.back() == U' ') cells.pop_back();
        for (char32_t u : cells) AppendUtf8(text, u);
        text += '\n';
    }
    return WriteBytes(dir + "screen.txt", text);
}

bool WriteSpeakerWave(const std::string& dir) {
    // Written as it is rendered, a second at a time: ten minutes are 55 MB.
    const uint64_t samples = HeadlessSpeakerSamples();
    const uint32_t bytes = uint32_t(samples * 2);
    constexpr uint32_t Rate = 48000;
    std::string header;
    header += "RIFF";
    PutLittleEndian(header, 36 + bytes, 4);
    header += "WAVEfmt ";
    PutLittleEndian(header, 16, 4);          // the format chunk's size
    PutLittleEndian(header, 1, 2);           // PCM
    PutLittleEndian(header, 1, 2);           // mono
    PutLittleEndian(header, Rate, 4);
    PutLittleEndian(header, Rate * 2, 4);    // bytes a second
    PutLittleEndian(header, 2, 2);           // bytes a frame
    PutLittleEndian(header, 16, 2);          // bits a sample
    header += "data";
    PutLittleEndian(header, bytes, 4);
    std::FILE* f = std::fopen((dir + "speaker.wav").c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
    std::vector<char> block(size_t(Rate) * 2);
    for (uint64_t first = 0; ok && first < samples; first += Rate) {
        uint32_t count = uint32_t(samples - first < Rate ? samples - first : Rate);
        HeadlessRenderSpeakerBytes(first, count, block.data());
        ok = std::fwrite(block.data(), 1, size_t(count) * 2, f) == size_t(count) * 2;
    }
    return std::fclose(f) == 0 && ok;
}
