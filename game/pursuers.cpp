// One-cell moves against edges and walls, and the pursuers' random choice of direction
// that avoids turning back.
#include "game/pursuers.h"

#include "base/game_state.h"
#include "base/random.h"
#include "game/board.h"
#include "records/level_set.h"

namespace {

constexpr int16_t LeftmostX = 8, RightmostX = 608, TopmostY = 40, BottommostY = 448;

bool IsReverse(int16_t a, int16_t b) {
    return (a == DirLeft && b == DirRight) || (a == DirRight && b == DirLeft) ||
           (a == DirUp && b == DirDown) || (a == DirDown && b == DirUp);
}

} // namespace

bool TryMove(int16_t& x, int16_t& y, int16_t& dir, int16_t wanted, bool isPlayer) {
    const int16_t oldX = x, oldY = y;
    bool ok = true;
    switch (wanted) {
    case DirLeft: x = int16_t(x - 24); if (x < LeftmostX) { x = LeftmostX; ok = false; } break;
    case DirRight: x = int16_t(x + 24); if (x > RightmostX) { x = RightmostX; ok = false; } break;
    case DirUp: y = int16_t(y - 24); if (y < TopmostY) { y = TopmostY; ok = false; } break;
    case DirDown: y = int16_t(y + 24); if (y > BottommostY) { y = BottommostY; ok = false; } break;
    default: break;
    }
    if (ok) {
        uint8_t code = CellAt(uint16_t(x), uint16_t(y));
        if (code == CellWall || code == CellOtherWall || (code == CellPlayerPassage && !isPlayer)) {
            x = oldX;
            y = oldY;
            ok = false;
        } else {
            dir = wanted;
        }
    }
    return ok;
}

void NextDir(int16_t& dir) {
    dir = int16_t(dir + 1);
    if (dir > 4) dir = 1;
}

namespace {

bool IsTaken(const StartPosition* starts, int16_t x, int16_t y) {
    for (int k = 0; k < 5; ++k)
        if (starts[k].X == x && starts[k].Y == y) return true;
    return false;
}

// The first cell, row by row, on which a figure may start (and, with free, that no entry
// holds yet); false when there is none.
bool FirstStartCell(const StartPosition* starts, bool free, int16_t& x, int16_t& y) {
    for (int cell = 0; cell < BoardColumns * BoardRows; ++cell) {
        x = int16_t(8 + 24 * (cell % BoardColumns));
        y = int16_t(40 + 24 * (cell / BoardColumns));
        if (CellAt(uint16_t(x), uint16_t(y)) < 4 && (!free || !IsTaken(starts, x, y))) return true;
    }
    return false;
}

} // namespace

void RandomiseStarts() {
    Randomize();
    StartPosition* starts = CurrentLevelRecord.Starts;
    // A level with too few open cells could otherwise search for ever: after this many
    // rejected draws an entry takes the first open cell not taken, then the first open cell
    // even if taken, and on a board without any the top left cell, so that every figure
    // stands on the board.
    constexpr int MaxDraws = 20000;
    for (int i = 0; i < 5; ++i) {
        if (IsCellCorner(starts[i].X, starts[i].Y)) continue;
        bool placed = false;
        for (int draw = 0; draw < MaxDraws && !placed; ++draw) {
            int16_t x = int16_t(8 + 24 * Random(26));
            int16_t y = int16_t(40 + 24 * Random(18));
            int16_t direction = int16_t(1 + Random(4));
            if (IsTaken(starts, x, y) || CellAt(uint16_t(x), uint16_t(y)) >= 4) continue;
            starts[i] = StartPosition{x, y, direction};
            placed = true;
        }
        if (placed) continue;
        int16_t x = 8, y = 40;
        if (!FirstStartCell(starts, true, x, y) && !FirstStartCell(starts, false, x, y)) {
            x = 8;
            y = 40;
        }
        starts[i] = StartPosition{x, y, DirLeft};
    }
}

bool SharesNoLineWithFigures(int16_t x, int16_t y) {
    for (const FigurePlacement& f : GameState.Figures)
        if (x == f.X || y == f.Y) return false;
    return true;
}

void ChoosePursuerDir(uint8_t i) {
    FigurePlacement& p = GameState.Figures[i];
    p.WantedDir = int16_t(1 + Random(4));
    p.AtTarget = 0;
    bool moved = false, setAside = false;
    for (int attempt = 0; attempt < 4 && !moved; ++attempt) {
        if (IsReverse(p.WantedDir, p.Dir)) {
            p.SavedDir = p.WantedDir;
            NextDir(p.WantedDir);
            setAside = true;
        }
        if (TryMove(p.TargetX, p.TargetY, p.Dir, p.WantedDir, false)) {
            moved = true;
            break;
        }
        NextDir(p.WantedDir);
    }
    if (!moved && setAside) {
        p.WantedDir = p.SavedDir;
        TryMove(p.TargetX, p.TargetY, p.Dir, p.WantedDir, false);
    }
}
