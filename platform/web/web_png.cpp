// The page has no PNG library (the browser takes its own screenshots): a PNG cannot be
// written here, which the callers report as a file that could not be written.
#include "platform/capture/png_file.h"

bool WritePngRows(std::FILE* f, int, int, bool, const uint8_t*) {
    if (f) std::fclose(f);
    return false;
}
