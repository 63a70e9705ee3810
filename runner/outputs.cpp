// The runner's output files: PNG and index shots of the picture, the text screen as
// UTF-8 and the speaker as a WAVE file.
#include "runner/outputs.h"

#include <cstdint>
#include <cstdio>

#include "platform/capture/picture_png.h"
#include "platform/headless/headless.h"
#include "platform/pc/codepage.h"
#include "platform/pc/observe.h"

namespace {

constexpr int Width = 640, Height = 480;

// Success needs all three steps: the open, a full write and the close. The close runs before ok is
// looked at, so the handle is released after a short write too, and buffered data that fails to
// reach the disk only at the close still counts as a failure.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Shifts instead of copying memory, so the byte order does not depend on the host: 48000 (0xBB80)
// in 4 bytes becomes 80 BB 00 00.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

bool WriteShot(const std::string& dir, const std::string& name) {
    std::string indices(size_t(Width) * Height, '\0');
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) indices[size_t(y) * Width + x] = char(VgaPixel(x, y));
    // Both files are attempted before the results are combined, so a failed PNG does not keep the
    // index file from being written.
    bool png = WritePicturePng(dir + name + ".png", false);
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
        // Blank rows get their newline too, so line N of the file is row N of the screen.
        text += '\n';
    }
    return WriteBytes(dir + "screen.txt", text);
}

bool WriteSpeakerWave(const std::string& dir, int limitMinutes, bool& cut) {
    // Written as it is rendered, a second at a time: ten minutes are 55 MB.
    constexpr uint32_t Rate = 48000;
    const uint64_t limit = uint64_t(limitMinutes) * 60 * Rate;
    // Set before the file is opened, so the caller gets a valid cut even when false is returned.
    cut = HeadlessSpeakerSamples() > limit;
    const uint64_t samples = cut ? limit : HeadlessSpeakerSamples();
    const uint32_t bytes = uint32_t(samples * 2);
    std::string header;
    header += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk, 8
    // for the data chunk's head, then the samples.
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
    // The last block may be short: 100000 samples go out as 48000, 48000 and 4000. A failed write
    // ends the loop through ok.
    for (uint64_t first = 0; ok && first < samples; first += Rate) {
        uint32_t count = uint32_t(samples - first < Rate ? samples - first : Rate);
        HeadlessRenderSpeakerBytes(first, count, block.data());
        ok = std::fwrite(block.data(), 1, size_t(count) * 2, f) == size_t(count) * 2;
    }
    return std::fclose(f) == 0 && ok;
}
