#pragma once
// A QR code symbol for a run of bytes: byte mode, error-correction level M, the smallest version
// (1–40) that holds the bytes, and the mask with the lowest penalty, as the published QR code
// standard lays them out. Modules only; drawing them is the caller's.
#include <QByteArray>
#include <optional>
#include <vector>

namespace QRCode {
struct Matrix {
    int version = 0;
    int size = 0;           // modules per side: 17 + 4 × version
    std::vector<bool> dark; // row by row
    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};
// Nothing when the bytes do not fit version 40 (2,331 bytes at level M).
std::optional<Matrix> encode(const QByteArray& bytes);
} // namespace QRCode
