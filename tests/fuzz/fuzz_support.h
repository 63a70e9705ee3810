// What every fuzz target shares: a program directory of its own on the headless backend,
// the texts descrambled, graphics mode set, and the input written as a data file there,
// so that the program reads it through its own file layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/program_values.h"
#include "base/texts.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "platform/bios_keyboard.h"
#include "platform/headless/headless.h"
#include "platform/vga.h"

// The program directory, made once (in memory when /dev/shm is there: it is faster).
inline const std::string& FuzzDir() {
    static std::string dir = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string templ = base + "/bludiste-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        return templ + "/";
    }();
    return dir;
}

inline void FuzzStart() {
    DescrambleTexts();
    ProgramDir = FuzzDir();
    HeadlessSetProgramPath(ProgramDir + "bludiste");
    HeadlessSetMousePresent(true);
    VgaSetMode(0x12);
    InitGraphics();
    InitMouse();
}

// The input as the file name in the program directory.
inline void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = FuzzDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A notice the code may show takes this key; what is left over is dropped afterwards.
inline void FuzzAnswerNotices() { HeadlessPushKey(0x1C0D); }
inline void FuzzDropKeys() {
    while (KeyWaiting()) KeyRead();
}

// A broken promise of the code under test: a finding like a crash.
inline void FuzzCheck(bool holds) {
    if (!holds) __builtin_trap();
}
