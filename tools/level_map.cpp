// The level map's legend and the player's reach.
#include "tools/level_map.h"

#include "base/board_geometry.h"

// Translates map characters to cell codes and finds which cells a walk from a start cell can
// reach. A start mark has no case of its own: MapCellCode asks MapStartFigure and answers floor,
// so a caller needs both calls to learn who stands there.
int MapCellCode(char c) {
    switch (c) {
    case ' ': return CellFloor;
    case '.': return CellDot;
    case 'o': return CellBigDot;
    case '$': return CellTenPoints;
    case '#': return CellWall;
    case '%': return CellOtherWall;
    case '=': return CellPlayerPassage;
    default: return MapStartFigure(c) >= 0 ? CellFloor : -1;
    }
}

int MapStartFigure(char c) {
    if (c == 'P') return 0;
    if (c >= '1' && c <= '4') return c - '0';
    return -1;
}

std::vector<bool> PlayerReach(const uint8_t* grid, int start) {
    const int cells = BoardColumns * BoardRows;
    std::vector<bool> seen(size_t(cells), false);
    std::vector<int> todo{start};
    // Marking a cell when it is pushed, not when it is popped, keeps it from being queued twice.
    seen[size_t(start)] = true;
    while (!todo.empty()) {
        int cell = todo.back();
        todo.pop_back();
        int c = cell % BoardColumns, r = cell / BoardColumns;
        const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& n : next) {
            // The column test comes before k is formed: column 26 of row 2 would otherwise become
            // column 0 of row 3.
            if (n[0] < 0 || n[0] >= BoardColumns || n[1] < 0 || n[1] >= BoardRows) continue;
            int k = n[1] * BoardColumns + n[0];
            if (seen[size_t(k)] || grid[k] == CellWall || grid[k] == CellOtherWall) continue;
            seen[size_t(k)] = true;
            todo.push_back(k);
        }
    }
    return seen;
}
