// Whole-factor enlargement of changed rectangles, and the sharp fill: each output pixel
// samples the picture enlarged by the next whole factor, linearly between its two
// nearest enlarged pixels, so that only the pixels at a picture pixel's edge are blends.
#include "platform/host/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// a and b (0xRRGGBB) mixed, weight 0-256 of b.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    // Red and blue share one multiplication: a byte times 256 still fits in 16 bits, so blue's
    // product never reaches red's. The masks after the shift drop the fractions. Weight 256 gives
    // exactly b.
    uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
    uint32_t g = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// For each of n output pixels along an axis of size pixels enlarged k times: the picture
// pixel it starts from and the weight of the next one.
void BuildAxis(int n, int size, int k, std::vector<uint16_t>& index, std::vector<uint16_t>& weight) {
    index.assign(size_t(n), 0);
    weight.assign(size_t(n), 0);
    const int enlarged = size * k;
    const double step = double(enlarged) / n;
    for (int i = 0; i < n; ++i) {
        // Pixel centres are matched, hence the two halves. With 640 pixels shown on 1024 and k = 2
        // the step is 1.25: output pixel 1 gives u = 1.375, so i0 = 1 and f = 0.375. Enlarged
        // pixels 1 and 2 belong to picture pixels 0 and 1, so the index is 0 and the weight 96.
        double u = (i + 0.5) * step - 0.5;         // in enlarged pixels
        int i0 = int(std::floor(u));
        double f = u - i0;
        if (i0 < 0) i0 = 0, f = 0;
        // The last enlarged pixel gets weight 0, so no reader of the tables goes on to the picture
        // pixel after the last.
        if (i0 >= enlarged - 1) i0 = enlarged - 1, f = 0;
        int a = i0 / k, b = (i0 + 1) / k;
        index[size_t(i)] = uint16_t(a);
        // Two enlarged pixels of the same picture pixel have one colour, so no blend is needed
        // there.
        weight[size_t(i)] = b != a ? uint16_t(std::lround(f * 256)) : 0;
    }
}

// One picture row filtered across, output columns [x0, x1); two rows kept, as a row of
// output blends two neighbouring picture rows.
struct RowCache {
    std::vector<uint32_t> rows[2];
    // The picture row each slot holds, -1 for none.
    int source[2] = {-1, -1};
    int x0 = 0, x1 = 0;
    const uint32_t* picture = nullptr;
    const ScaleLayout* layout = nullptr;
    int next = 0;
};

// Returns the row from its slot, or filters it into the slot written longer ago. ScaleSmooth asks
// for rows in ascending order, so fetching the lower row of a pair never overwrites the upper one
// still in use. Only columns x0 to x1 - 1 of the result are valid.
const uint32_t* FilteredRow(RowCache& c, int sourceRow) {
    for (int s = 0; s < 2; ++s)
        if (c.source[s] == sourceRow) return c.rows[s].data();
    int s = c.next;
    c.next ^= 1;
    c.source[s] = sourceRow;
    std::vector<uint32_t>& row = c.rows[s];
    row.resize(size_t(c.layout->w));
    const uint32_t* p = c.picture + sourceRow * PictureWidth;
    for (int x = c.x0; x < c.x1; ++x) {
        int a = c.layout->column[size_t(x)], w = c.layout->columnWeight[size_t(x)];
        row[size_t(x)] = w ? Mix(p[a], p[a + 1], uint32_t(w)) : p[a];
    }
    return row.data();
}

PictureRect ScaleWhole(const ScaleLayout& l, const uint32_t* picture, PictureRect r, uint32_t* out,
                       int stride) {
    const int k = l.whole;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* src = picture + y * PictureWidth + r.x;
        uint32_t* dst = out + size_t(l.y + y * k) * size_t(stride) + l.x + r.x * k;
        if (k == 1) {
            std::memcpy(dst, src, size_t(r.w) * sizeof(uint32_t));
            continue;
        }
        // The first output line is widened pixel by pixel, then copied to the k - 1 lines below
        // it.
        for (int i = 0; i < r.w; ++i)
            for (int j = 0; j < k; ++j) dst[i * k + j] = src[i];
        for (int j = 1; j < k; ++j)
            std::memcpy(dst + size_t(j) * size_t(stride), dst, size_t(r.w * k) * sizeof(uint32_t));
    }
    return PictureRect{l.x + r.x * k, l.y + r.y * k, r.w * k, r.h * k};
}

PictureRect ScaleSmooth(const ScaleLayout& l, const uint32_t* picture, PictureRect r, uint32_t* out,
                        int stride) {
    // Every output pixel that samples a changed picture pixel, with a pixel to spare.
    auto first = [](int p, int n, int size) { return std::clamp(int(std::floor((p - 1) * double(n) / size)), 0, n); };
    // Takes the end of the changed range, one past its last pixel. For picture column 100 alone,
    // shown 1024 wide, first gives 158 and last gives 164, so output columns 158 to 163 are
    // redrawn.
    auto last = [](int p, int n, int size) { return std::clamp(int(std::ceil((p + 1) * double(n) / size)), 0, n); };
    int x0 = first(r.x, l.w, PictureWidth), x1 = last(r.x + r.w, l.w, PictureWidth);
    int y0 = first(r.y, l.h, PictureHeight), y1 = last(r.y + r.h, l.h, PictureHeight);
    static RowCache cache;
    // The cache is static so that its buffers are reused, but the picture may have changed since
    // the previous call, so the rows kept from then must be forgotten.
    cache.source[0] = cache.source[1] = -1;
    cache.x0 = x0;
    cache.x1 = x1;
    cache.picture = picture;
    cache.layout = &l;
    for (int y = y0; y < y1; ++y) {
        int a = l.row[size_t(y)], w = l.rowWeight[size_t(y)];
        uint32_t* dst = out + size_t(l.y + y) * size_t(stride) + l.x;
        const uint32_t* top = FilteredRow(cache, a);
        if (!w) {
            // With weight 0 the row below is not fetched; for the last picture row it would lie
            // outside the picture.
            std::memcpy(dst + x0, top + x0, size_t(x1 - x0) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* bottom = FilteredRow(cache, a + 1);
        for (int x = x0; x < x1; ++x) dst[x] = Mix(top[x], bottom[x], uint32_t(w));
    }
    return PictureRect{l.x + x0, l.y + y0, x1 - x0, y1 - y0};
}

} // namespace

void LayoutPicture(ScaleLayout& l, int outWidth, int outHeight, bool fill) {
    l.outWidth = outWidth;
    l.outHeight = outHeight;
    // Integer division rounds down, so k is 0 when the output is smaller than the picture in
    // either direction.
    int k = std::min(outWidth / PictureWidth, outHeight / PictureHeight);
    int w = PictureWidth * k, h = PictureHeight * k;
    l.smooth = false;
    if (fill || k < 1) {
        // The smaller ratio keeps the aspect and fits both ways. An output of 1366 x 768 gives s =
        // 1.6 and a picture of 1024 x 768, with k rounded up to 2 and x = 171.
        double s = std::min(double(outWidth) / PictureWidth, double(outHeight) / PictureHeight);
        w = std::clamp(int(std::lround(PictureWidth * s)), 1, std::max(outWidth, 1));
        h = std::clamp(int(std::lround(PictureHeight * s)), 1, std::max(outHeight, 1));
        k = (w + PictureWidth - 1) / PictureWidth;
        k = std::max({k, (h + PictureHeight - 1) / PictureHeight, 1});
        // A size that comes out as an exact multiple, such as 1280 x 960, needs no blending and
        // takes the whole-factor path.
        l.smooth = w != PictureWidth * k || h != PictureHeight * k;
    }
    l.whole = k;
    l.w = w;
    l.h = h;
    l.x = (outWidth - w) / 2;
    l.y = (outHeight - h) / 2;
    if (l.smooth) {
        BuildAxis(w, PictureWidth, k, l.column, l.columnWeight);
        BuildAxis(h, PictureHeight, k, l.row, l.rowWeight);
    } else {
        l.column.clear(), l.columnWeight.clear(), l.row.clear(), l.rowWeight.clear();
    }
}

PictureRect ScaleRect(const ScaleLayout& layout, const uint32_t* picture, PictureRect r, uint32_t* out,
                      int stride) {
    // The rectangle is clipped to the picture first, as both scalers index its pixels unchecked.
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, PictureWidth), y1 = std::min(r.y + r.h, PictureHeight);
    if (x0 >= x1 || y0 >= y1 || layout.w <= 0) return PictureRect{0, 0, 0, 0};
    r = PictureRect{x0, y0, x1 - x0, y1 - y0};
    return layout.smooth ? ScaleSmooth(layout, picture, r, out, stride) : ScaleWhole(layout, picture, r, out, stride);
}

void OutputToPicture(const ScaleLayout& layout, int px, int py, int& x, int& y) {
    if (layout.w <= 0 || layout.h <= 0) {
        x = y = 0;
        return;
    }
    // The half takes the centre of the output pixel and makes the division a floating-point one.
    // Positions in the black bars fall outside the picture and are clamped to its nearest edge
    // below.
    x = int(std::floor((px - layout.x + 0.5) * PictureWidth / layout.w));
    y = int(std::floor((py - layout.y + 0.5) * PictureHeight / layout.h));
    x = std::clamp(x, 0, PictureWidth - 1);
    y = std::clamp(y, 0, PictureHeight - 1);
}

bool FullScreenFills(int width, int height) {
    int whole = std::min(width / PictureWidth, height / PictureHeight);
    if (whole < 1) return true;
    // The fifth is tested in whole numbers: a height of 768 at factor 1 gives 5 * 288 = 1440, over
    // 768, so it fills; 1080 at factor 2 gives 5 * 120 = 600, so it does not.
    return 5 * (height - whole * PictureHeight) > height;
}
