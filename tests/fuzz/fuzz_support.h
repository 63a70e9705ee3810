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
#include <vector>

#include "base/program_values.h"
#include "base/texts.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/vga.h"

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

// A data file the build made, copied into the program directory (the default level set
// for the saved games that name it).
inline void FuzzCopyGameFile(const std::string& name) {
    FILE* in = std::fopen((std::string(BLUDISTE_GAME_DIR) + "/" + name).c_str(), "rb");
    FILE* out = std::fopen((FuzzDir() + name).c_str(), "wb");
    if (!in || !out) std::abort();
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        if (std::fwrite(buffer, 1, n, out) != n) std::abort();
    std::fclose(in);
    std::fclose(out);
}

// The input as the file name in the program directory.
inline void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = FuzzDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A notice the code may show takes this key; what is left over is dropped afterwards
// (for code that does not wait for input otherwise).
inline void FuzzAnswerNotices() { HeadlessPushKey(0x1C0D); }
inline void FuzzDropKeys() {
    while (KeyWaiting()) KeyRead();
}

constexpr uint16_t FuzzEnter = 0x1C0D, FuzzEscape = 0x011B;

// A screen under test gets these keys one by one, each when it waits for input; then then,
// again and again until it has gone (a notice it opens takes one of them too).
inline void FuzzKeysWhenIdle(const std::vector<uint16_t>& keys, uint16_t then = FuzzEscape) {
    static std::vector<uint16_t> queue;
    static size_t next = 0;
    static uint16_t last = FuzzEscape;
    queue = keys;
    next = 0;
    last = then;
    HeadlessSetIdleHook([] {
        // Asking whether a key waits is a poll of its own, which comes back here.
        static bool asking = false;
        if (asking) return;
        asking = true;
        if (!KeyWaiting()) HeadlessPushKey(next < queue.size() ? queue[next++] : last);
        asking = false;
    });
}
inline void FuzzNoKeys() { HeadlessSetIdleHook(nullptr); }

// A broken promise of the code under test: a finding like a crash.
inline void FuzzCheck(bool holds) {
    if (!holds) __builtin_trap();
}
