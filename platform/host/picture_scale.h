// The picture enlarged for a window of any size: by the largest whole factor that fits
// (sharp square pixels, black bars), or filling the window with the right aspect, sharp
// still: enlarged by the next whole factor, then reduced smoothly to the size that fits.
// Only the parts of the picture that changed are scaled again.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pc/present.h"

struct ScaleLayout {
    int outWidth = 0, outHeight = 0;   // the window's drawable pixels
    int x = 0, y = 0, w = 0, h = 0;    // the picture's place in them
    int whole = 1;                     // the whole factor it is enlarged by
    bool smooth = false;               // then reduced to w x h, which is no whole factor
    // Smooth: for each output column (row), the picture column (row) it shows and the
    // weight 0-256 of the one right of (below) it.
    std::vector<uint16_t> column, row;
    std::vector<uint16_t> columnWeight, rowWeight;
};

// Lays the picture out in an output of outWidth x outHeight. A whole-factor layout that
// would not fit at all (an output under 640 x 480) is reduced as fill does.
void LayoutPicture(ScaleLayout& layout, int outWidth, int outHeight, bool fill);
// Whether full screen on a screen of width x height fills it: where the largest whole
// factor would leave more than a fifth of its height unused (a 1366 x 768 laptop shows
// 1024 x 768 rather than 640 x 480; 1920 x 1080 stays at 1280 x 960).
bool FullScreenFills(int width, int height);
// Scales rectangle r of picture (640 x 480, 0xRRGGBB) into out, whose pixel (0, 0) is the
// output's, stride pixels a row; returns the output rectangle written.
PictureRect ScaleRect(const ScaleLayout& layout, const uint32_t* picture, PictureRect r,
                      uint32_t* out, int stride);
// The picture pixel under output pixel (px, py), clamped to the picture's edge.
void OutputToPicture(const ScaleLayout& layout, int px, int py, int& x, int& y);
