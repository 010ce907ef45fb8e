/*
 * Encodes bytes as a QR symbol in byte mode at error-correction level M. The smallest version that
 * fits is picked, the bits are packed and padded into codewords, and these are split into blocks
 * with Reed-Solomon codewords and interleaved. The grid first gets its fixed patterns, which mark
 * their modules as reserved, and only then the codewords, since placing and masking both skip
 * reserved modules. Finally eight masks are tried on copies and the one with the lowest penalty is
 * applied.
 */
#include "Core/WiFi/QRCode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {
// Level M: error-correction codewords per block and the number of blocks, by version.
constexpr std::array<int, 41> kEccPerBlock = {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22,
                                              24, 24, 28, 28, 26, 26, 26, 26, 28, 28, 28, 28, 28, 28,
                                              28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
// Entry 0 only fills the slot, so both tables are indexed directly by version, 1 to 40.
constexpr std::array<int, 41> kBlocks = {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                         9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                         26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};
constexpr int kFormatLevelM = 0; // the two level bits of the format word

// Modules left for data and error correction once the function patterns are placed.
int rawDataModules(int version) {
    // Version 1 gives 208 modules, or 26 codewords. From version 2 the alignment patterns are
    // subtracted, and from version 7 also the two 18-module version blocks: version 7 gives 1744 -
    // 140 - 36 = 1568, or 196 codewords.
    int n = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        n -= (25 * align - 10) * align - 55;
        if (version >= 7) n -= 36;
    }
    return n;
}

// The division drops spare modules that do not fill a byte: version 2 has 359, so 44 codewords and
// 7 left over.
int dataCodewords(int version) {
    return rawDataModules(version) / 8 - kEccPerBlock[size_t(version)] * kBlocks[size_t(version)];
}

// Multiplies in GF(256), taking the bits of `y` from the top. Each round doubles `z`, and if bit 8
// would appear, 0x11D folds it back into a byte: 0x80 times 2 becomes 0x100 ^ 0x11D = 0x1D.
std::uint8_t gfMultiply(std::uint8_t x, std::uint8_t y) {
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return std::uint8_t(z);
}

// Builds the product of (x - 2^i) for i from 0 to degree - 1, highest power first and with the
// leading 1 left out. Degree 2 gives {3, 2}, meaning x² + 3x + 2. The degree must be at least 1,
// because `back()` needs an element.
std::vector<std::uint8_t> rsDivisor(int degree) {
    std::vector<std::uint8_t> d(size_t(degree), 0);
    d.back() = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (size_t j = 0; j < d.size(); ++j) {
            d[j] = gfMultiply(d[j], root);
            if (j + 1 < d.size()) d[j] ^= d[j + 1];
        }
        root = gfMultiply(root, 0x02);
    }
    return d;
}

// Polynomial long division done as a shift register: each data byte pushes out the front byte, and
// their XOR says how much of the divisor to subtract. What remains is the block's error-correction
// codewords, as many as the divisor has entries.
std::vector<std::uint8_t> rsRemainder(const std::vector<std::uint8_t>& data,
                                      const std::vector<std::uint8_t>& divisor) {
    std::vector<std::uint8_t> r(divisor.size(), 0);
    for (std::uint8_t b : data) {
        const std::uint8_t factor = b ^ r.front();
        r.erase(r.begin());
        r.push_back(0);
        for (size_t i = 0; i < r.size(); ++i)
            r[i] ^= gfMultiply(divisor[i], factor);
    }
    return r;
}

// `dark` holds the colours row by row; `function` marks modules that neither data nor masks may
// change. Fixed patterns must therefore go through `setFunction`, which sets both.
struct Grid {
    int size;
    std::vector<bool> dark, function;
    explicit Grid(int n) : size(n), dark(size_t(n * n)), function(size_t(n * n)) {}
    size_t index(int x, int y) const { return size_t(y) * size_t(size) + size_t(x); }
    void setFunction(int x, int y, bool isDark) {
        dark[index(x, y)] = isDark;
        function[index(x, y)] = true;
    }
};

std::vector<int> alignmentPositions(int version, int size) {
    if (version == 1) return {};
    const int count = version / 7 + 2;
    // The centres are evenly spaced back from the far edge, and only the gap after 6 may differ.
    // Version 7, size 45, has three with step 35 / 4 * 2 = 16, giving 6, 22 and 38. Version 32 is
    // an exception: the formula would yield 28 where the standard has 26.
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> out(static_cast<size_t>(count), 0);
    out[0] = 6;
    for (int i = count - 1, pos = size - 7; i >= 1; --i, pos -= step)
        out[size_t(i)] = pos;
    return out;
}

// Makes the 15-bit format word, five data bits followed by a ten-bit BCH remainder, and writes it
// twice so that one damaged copy can be tolerated. The XOR with 0x5412 keeps level M with mask 0,
// whose bits are all zero, from leaving the area blank.
void drawFormat(Grid& g, int mask) {
    const int data = kFormatLevelM << 3 | mask;
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = (data << 10 | rem) ^ 0x5412;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        g.setFunction(8, i, bit(i));
    // Bits 6 to 8 are placed by hand to step over row 6 and column 6, which hold the timing
    // patterns.
    g.setFunction(8, 7, bit(6));
    g.setFunction(8, 8, bit(7));
    g.setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        g.setFunction(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        g.setFunction(g.size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        g.setFunction(8, g.size - 15 + i, bit(i));
    // This module is dark in every symbol and carries no format bit.
    g.setFunction(8, g.size - 8, true);
}

void drawFunctionPatterns(Grid& g, int version) {
    const int n = g.size;
    // The timing lines run the full width and height, so they must come first: the finder patterns
    // drawn next overwrite their ends.
    for (int i = 0; i < n; ++i) {
        g.setFunction(6, i, i % 2 == 0);
        g.setFunction(i, 6, i % 2 == 0);
    }
    for (auto [cx, cy] : {std::pair{3, 3}, std::pair{n - 4, 3}, std::pair{3, n - 4}})
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= n || y >= n) continue;
                const int dist = std::max(std::abs(dx), std::abs(dy));
                // Distance 2 is the light ring inside the finder and distance 4 the light
                // separator around it. The separator partly falls outside the grid, hence the
                // bounds test above.
                g.setFunction(x, y, dist != 2 && dist != 4);
            }
    const std::vector<int> align = alignmentPositions(version, n);
    const size_t last = align.empty() ? 0 : align.size() - 1;
    for (size_t i = 0; i < align.size(); ++i)
        for (size_t j = 0; j < align.size(); ++j) {
            // These three corners belong to the finder patterns. Version 2, with centres 6 and 18,
            // is left with a single alignment pattern at (18, 18).
            if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    g.setFunction(align[i] + dx, align[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    drawFormat(g, 0); // reserves the format modules; the chosen mask rewrites them
    // From version 7 the symbol also states its version: six bits plus a 12-bit BCH remainder,
    // drawn as two mirrored 3 by 6 blocks next to the finders.
    if (version >= 7) {
        int rem = version;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const long bits = long(version) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool b = ((bits >> i) & 1) != 0;
            const int a = n - 11 + i % 3, c = i / 3;
            g.setFunction(a, c, b);
            g.setFunction(c, a, b);
        }
    }
}

// Fills two-column strips from the right edge, going up and down in turn, with the highest bit of
// each codeword first. Modules left when the bits run out stay light until masking, such as the 7
// in version 2.
void placeCodewords(Grid& g, const std::vector<std::uint8_t>& codewords) {
    const size_t total = codewords.size() * 8;
    size_t i = 0;
    for (int right = g.size - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5; // the vertical timing pattern's column is skipped
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < g.size; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j, y = upward ? g.size - 1 - vert : vert;
                if (g.function[g.index(x, y)] || i >= total) continue;
                g.dark[g.index(x, y)] = ((codewords[i >> 3] >> (7 - (i & 7))) & 1) != 0;
                ++i;
            }
    }
}

bool maskBit(int mask, int x, int y) {
    switch (mask) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (x / 3 + y / 2) % 2 == 0;
    case 5:
        return x * y % 2 + x * y % 3 == 0;
    case 6:
        return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Flips the selected modules, so a second call with the same mask would undo the first.
void applyMask(Grid& g, int mask) {
    for (int y = 0; y < g.size; ++y)
        for (int x = 0; x < g.size; ++x)
            if (!g.function[g.index(x, y)] && maskBit(mask, x, y))
                g.dark[g.index(x, y)] = !g.dark[g.index(x, y)];
}

// The standard's four penalty rules: long runs, 2×2 blocks, finder-like patterns, dark balance.
long penalty(const Grid& g) {
    const int n = g.size;
    long score = 0;
    auto lineScore = [&](auto get) {
        for (int a = 0; a < n; ++a) {
            int run = 1;
            // Runs one step past the end so that a run touching the edge is closed and scored too.
            // Five equal modules cost 3 and each further one costs 1, so a run of 7 costs 5.
            for (int b = 1; b <= n; ++b) {
                if (b < n && get(a, b) == get(a, b - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5) score += 3 + (run - 5);
                run = 1;
            }
            // 1:1:3:1:1 with four light modules on one side; outside the symbol counts as light.
            auto light = [&](int b) { return b < 0 || b >= n || !get(a, b); };
            for (int b = 0; b + 7 <= n; ++b) {
                if (!(get(a, b) && !get(a, b + 1) && get(a, b + 2) && get(a, b + 3) && get(a, b + 4) &&
                      !get(a, b + 5) && get(a, b + 6)))
                    continue;
                const bool before = light(b - 1) && light(b - 2) && light(b - 3) && light(b - 4);
                const bool after = light(b + 7) && light(b + 8) && light(b + 9) && light(b + 10);
                // Each side with four light modules counts on its own, so a pattern with light on
                // both sides costs 80.
                score += 40 * (int(before) + int(after));
            }
        }
    };
    // The same line scan serves rows and then columns; only the order of the coordinates differs.
    lineScore([&](int row, int col) { return bool(g.dark[g.index(col, row)]); });
    lineScore([&](int col, int row) { return bool(g.dark[g.index(col, row)]); });
    long darkCount = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool d = g.dark[g.index(x, y)];
            darkCount += d;
            if (x + 1 < n && y + 1 < n && d == g.dark[g.index(x + 1, y)] && d == g.dark[g.index(x, y + 1)] &&
                d == g.dark[g.index(x + 1, y + 1)])
                score += 3;
        }
    const long total = long(n) * n;
    // Counts the full 5% steps away from half dark, with the division rounded up before the 1
    // comes off. With 250 dark of 441, (590 + 440) / 441 - 1 = 1, which costs 10. The size is odd,
    // so an exact half cannot occur and `k` does not reach -1.
    const long k = (std::labs(darkCount * 20 - total * 10) + total - 1) / total - 1;
    return score + k * 10;
}

std::vector<std::uint8_t> withErrorCorrection(const std::vector<std::uint8_t>& data, int version) {
    const int blocks = kBlocks[size_t(version)], eccLen = kEccPerBlock[size_t(version)];
    const int raw = rawDataModules(version) / 8;
    // When the codewords do not divide evenly, the later blocks carry one more data byte. Version
    // 8 has 242 codewords in 4 blocks, so two blocks hold 38 data bytes and two hold 39, each with
    // 22 for error correction.
    const int shortBlocks = blocks - raw % blocks, shortLen = raw / blocks;
    const std::vector<std::uint8_t> divisor = rsDivisor(eccLen);
    std::vector<std::vector<std::uint8_t>> all;
    size_t k = 0;
    for (int i = 0; i < blocks; ++i) {
        const size_t len = size_t(shortLen - eccLen + (i < shortBlocks ? 0 : 1));
        std::vector<std::uint8_t> block(data.begin() + long(k), data.begin() + long(k + len));
        k += len;
        const std::vector<std::uint8_t> ecc = rsRemainder(block, divisor);
        if (i < shortBlocks) block.push_back(0); // a gap, so the columns line up when interleaving
        block.insert(block.end(), ecc.begin(), ecc.end());
        all.push_back(std::move(block));
    }
    std::vector<std::uint8_t> out;
    // Takes one byte from each block in turn, so that damage in one spot is spread over several
    // blocks. The filler byte of the short blocks sits at index `shortLen - eccLen` and is
    // skipped, as it is not part of the symbol.
    for (size_t i = 0; i < all[0].size(); ++i)
        for (size_t j = 0; j < all.size(); ++j)
            if (i != size_t(shortLen - eccLen) || int(j) >= shortBlocks) out.push_back(all[j][i]);
    return out;
}
} // namespace

std::optional<QRCode::Matrix> QRCode::encode(const QByteArray& bytes) {
    const long n = bytes.size();
    int version = 1;
    // The header is a 4-bit mode and a length field that grows from 8 to 16 bits at version 10, so
    // the need is worked out anew per version. Version 1 holds 128 bits, which leaves room for 14
    // bytes; beyond 2331 bytes no version fits and the result is empty.
    for (; version <= 40; ++version)
        if (4 + (version <= 9 ? 8 : 16) + 8 * n <= long(dataCodewords(version)) * 8) break;
    if (version > 40) return std::nullopt;

    std::vector<bool> bits;
    auto append = [&bits](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    append(0x4, 4); // byte mode
    append(unsigned(n), version <= 9 ? 8 : 16);
    for (char c : bytes)
        append(std::uint8_t(c), 8);
    const size_t capacity = size_t(dataCodewords(version)) * 8;
    // The terminator is up to four zero bits. Header and data end four bits past a byte boundary,
    // so here it also completes the byte.
    append(0, int(std::min<size_t>(4, capacity - bits.size())));
    append(0, int((8 - bits.size() % 8) % 8));
    std::vector<std::uint8_t> data;
    for (size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t b = 0;
        for (size_t j = 0; j < 8; ++j)
            b = std::uint8_t(b << 1 | bits[i + j]);
        data.push_back(b);
    }
    // The XOR switches the filler between 0xEC and 0x11 until the version's data capacity is full,
    // which the block split relies on.
    for (std::uint8_t pad = 0xEC; data.size() < size_t(dataCodewords(version)); pad ^= 0xEC ^ 0x11)
        data.push_back(pad);

    Grid grid(version * 4 + 17);
    drawFunctionPatterns(grid, version);
    placeCodewords(grid, withErrorCorrection(data, version));
    int best = 0;
    long bestScore = -1;
    // Each mask works on a copy, because `grid` must stay unmasked for the next try. The format
    // bits are drawn before scoring since the penalty covers them as well, and on a tie the lower
    // mask number stays.
    for (int mask = 0; mask < 8; ++mask) {
        Grid trial = grid;
        applyMask(trial, mask);
        drawFormat(trial, mask);
        const long s = penalty(trial);
        if (bestScore < 0 || s < bestScore) {
            bestScore = s;
            best = mask;
        }
    }
    applyMask(grid, best);
    drawFormat(grid, best);
    return Matrix{version, grid.size, std::move(grid.dark)};
}
