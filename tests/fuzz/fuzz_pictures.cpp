// A picture library from outside: loaded whole, every record it holds drawn at the
// screen's top left and across its bottom right corner, and every sprite of its sheet
// drawn and taken away again.
#include "display/pictures.h"
#include "display/sprites.h"
#include "shell/program.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile(GetMessage(MsgPictureLibraryFile), data, size);
    ExitCode = 0;
    bool loaded = LoadPictureLibrary();
    FuzzCheck(loaded == (size <= LibraryMaxSize));
    FuzzCheck(loaded ? LibraryLength == size : ExitCode == 1);
    if (!loaded) return 0;
    // The library holds the pictures of the program's screens (up to 16) and a sheet of 36
    // sprites; a few more records than that are drawn, and the first one past the end.
    for (uint16_t n = 1; n <= 24; ++n) {
        DrawPicture(0, 0, n, uint8_t(n % 16));
        DrawPicture(632, 472, n, uint8_t(n % 16));
    }
    SpriteSaveRecord record{};
    CaptureUnder(300, 200, record);
    for (uint16_t n = 0; n < 36; ++n) DrawSprite(uint16_t(300 + n), 200, n, record, true, false);
    RestoreUnder(record);
    ReleasePictureLibrary();
    return 0;
}
