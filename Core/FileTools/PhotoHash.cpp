/*
 * Reduces a small grey picture to 64 bits describing its coarse layout, then links pictures whose
 * bits nearly agree. dct() projects the pixels onto a shared cosine table and sets a bit for each
 * frequency above the median. distance() counts differing bits, and groups() applies it to every
 * pair of hashes, merging matches with a union-find.
 */
#include "Core/FileTools/PhotoHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace {
constexpr int kept = 8; // the lowest 8 × 8 frequencies carry the picture's layout

// Entry u * 32 + x is cos((2x + 1)uπ / 64), filled in on the first call. The usual DCT scale
// factors are left out, so hashes compare only with those made from this same form.
const std::array<double, kept * PhotoHash::side>& cosines() {
    static const auto table = [] {
        std::array<double, kept * PhotoHash::side> t{};
        for (int u = 0; u < kept; ++u)
            for (int x = 0; x < PhotoHash::side; ++x)
                t[size_t(u * PhotoHash::side + x)] =
                    std::cos((2 * x + 1) * u * M_PI / (2.0 * PhotoHash::side));
        return t;
    }();
    return table;
}
} // namespace

quint64 PhotoHash::dct(const uchar* grey) {
    const auto& c = cosines();
    // Separable: each row to its first 8 frequencies, then each of those columns.
    std::array<double, side * kept> rows{};
    for (int y = 0; y < side; ++y)
        for (int u = 0; u < kept; ++u) {
            double s = 0;
            for (int x = 0; x < side; ++x)
                s += grey[y * side + x] * c[size_t(u * side + x)];
            rows[size_t(y * kept + u)] = s;
        }
    std::array<double, kept * kept> f{};
    for (int v = 0; v < kept; ++v)
        for (int u = 0; u < kept; ++u) {
            double s = 0;
            for (int y = 0; y < side; ++y)
                s += rows[size_t(y * kept + u)] * c[size_t(v * side + y)];
            f[size_t(v * kept + u)] = s;
        }
    // The mean brightness (the first coefficient) says nothing about the layout and would flip
    // with every brightened copy: the median is taken over the others.
    std::array<double, kept * kept - 1> ac{};
    std::copy(f.begin() + 1, f.end(), ac.begin());
    // Of 63 values, element 31 is the exact middle, so at most 31 bits end up set.
    std::nth_element(ac.begin(), ac.begin() + ac.size() / 2, ac.end());
    const double median = ac[ac.size() / 2];
    quint64 h = 0;
    // Starts past the mean, so bit 0 is clear in every hash.
    for (int i = 1; i < kept * kept; ++i)
        if (f[size_t(i)] > median) h |= quint64(1) << i;
    return h;
}

int PhotoHash::distance(quint64 a, quint64 b) {
    return std::popcount(a ^ b);
}

QList<QList<int>> PhotoHash::groups(const std::vector<quint64>& hashes, int maxDistance) {
    const int n = int(hashes.size());
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        // Each step also points i at its grandparent, which keeps later climbs short.
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (distance(hashes[size_t(i)], hashes[size_t(j)]) <= maxDistance) {
                const int a = root(i), b = root(j);
                // The smaller index stays root, so parents never exceed their children. Links
                // chain: with a limit of 8, 0–1 at 6 bits and 1–2 at 7 put all three together,
                // though 0 and 2 may differ by 13.
                if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
            }
    QList<QList<int>> out;
    std::vector<int> slot(static_cast<size_t>(n), -1);
    std::vector<int> size(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        ++size[size_t(root(i))];
    for (int i = 0; i < n; ++i) {
        const int r = root(i);
        if (size[size_t(r)] < 2) continue;
        // -1 means this root has no group in `out` yet; the first member met opens it.
        if (slot[size_t(r)] < 0) {
            slot[size_t(r)] = int(out.size());
            out.append(QList<int>());
        }
        out[slot[size_t(r)]].append(i);
    }
    return out;
}
