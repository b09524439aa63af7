// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/palette.h"

#include <map>

namespace pictures {

const std::vector<QRgb> windows16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

Indexed reduceByCoverage(const QImage &big, int size, const std::array<double, 16> &weight)
{
    // This maps each palette colour back to its index, so subsample colours can be looked up
    // exactly.
    std::map<QRgb, int> lookup;
    for (size_t i = 0; i < windows16.size(); ++i)
        lookup[windows16[i]] = int(i);

    // Every pixel starts transparent (-1), and the palette is the whole of windows16.
    Indexed out{size, size, windows16, std::vector<int>(size_t(size * size), -1)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Each opaque subsample adds the weight of its palette index to that colour's score,
            // while each fully transparent subsample adds an unweighted 1 to the last slot.
            std::array<double, 17> score{}; // last slot: transparent
            for (int sy = 0; sy < superSample; ++sy) {
                for (int sx = 0; sx < superSample; ++sx) {
                    const QRgb c = big.pixel(x * superSample + sx, y * superSample + sy);
                    if (qAlpha(c) == 0) {
                        score[16] += 1.0;
                        continue;
                    }
                    // Alpha is forced to opaque for the lookup, so only the colour has to match; a
                    // colour outside windows16 fails the assertion.
                    const auto found = lookup.find(c | 0xff000000);
                    Q_ASSERT(found != lookup.end());
                    score[size_t(found->second)] += weight[size_t(found->second)];
                }
            }
            // The search starts at transparent and replaces only on a strictly higher score.
            // Transparency therefore wins a tie with any colour, and among tied colours the lowest
            // index wins.
            int best = 16;
            for (int i = 0; i < 16; ++i) {
                if (score[size_t(i)] > score[size_t(best)])
                    best = i;
            }
            out.index[size_t(y * size + x)] = best == 16 ? -1 : best;
        }
    }
    return out;
}

namespace {
// Calls f(index, colour, key) for every mostly opaque pixel of image, index counting row by row
// and key the colour with each component shifted right by shift.
template <typename F> void forEachOpaque(const QImage &image, int shift, F f)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Pixels with alpha below 128 are skipped, so they stay transparent in the result.
            if (qAlpha(c) < 128)
                continue;
            f(size_t(y * image.width() + x), c,
              qRgb(qRed(c) >> shift, qGreen(c) >> shift, qBlue(c) >> shift));
        }
    }
}
} // namespace

Indexed reduceTo256(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    std::map<QRgb, int> groupOf;
    std::map<QRgb, std::array<qint64, 4>> groups; // sums of r, g, b and count
    // Each pass groups colours on a grid of 2^shift per channel; at shift 2, red 100 and red 103
    // share key 25. At shift 7 every channel key is 0 or 1, giving at most 8 groups, so some pass
    // always returns and the end of the loop is never reached.
    for (int shift = 0; shift < 8; ++shift) {
        groups.clear();
        forEachOpaque(image, shift, [&groups](size_t, QRgb c, QRgb key) {
            auto &g = groups[key];
            g[0] += qRed(c);
            g[1] += qGreen(c);
            g[2] += qBlue(c);
            g[3] += 1;
        });
        // At most 255 groups are allowed, because palette slot 0 is kept for black.
        if (groups.size() <= 255) {
            Indexed out{w, h, {qRgb(0, 0, 0)}, std::vector<int>(size_t(w * h), -1)};
            std::map<QRgb, int> keyIndex;
            // std::map iterates keys in ascending order, so the palette order is reproducible;
            // group indices start at 1.
            for (const auto &[key, g] : groups) {
                keyIndex[key] = int(out.palette.size());
                // Each mean is rounded to nearest by adding half the count: a red sum of 301 over
                // 2 pixels gives (301 + 1) / 2 = 151.
                out.palette.push_back(qRgb(int((g[0] + g[3] / 2) / g[3]),
                                           int((g[1] + g[3] / 2) / g[3]),
                                           int((g[2] + g[3] / 2) / g[3])));
            }
            // A second pass with the same shift yields the same keys, so each opaque pixel finds
            // its group's palette index.
            forEachOpaque(image, shift, [&out, &keyIndex](size_t i, QRgb, QRgb key) {
                out.index[i] = keyIndex[key];
            });
            return out;
        }
    }
    Q_UNREACHABLE();
}

} // namespace pictures
