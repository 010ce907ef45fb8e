#pragma once
// The perceptual hash the similar-photos finder compares: a 64-bit DCT hash of a 32×32 grey
// image, and the grouping of hashes that lie within a fixed Hamming distance of each other.
#include <QList>
#include <QtGlobal>
#include <vector>

namespace PhotoHash {
constexpr int side = 32;
// Resized, recompressed at quality 40 and brightened copies of one photo land within 6 bits of
// it on the test pictures; among a thousand unrelated ones a pair now and then comes within 10.
// 8 keeps every copy and none of those.
constexpr int similarDistance = 8;

// `grey` holds side × side bytes, row by row.
quint64 dct(const uchar* grey);
int distance(quint64 a, quint64 b);
// Indices of hashes joined by chains of pairs within `maxDistance`, groups of two or more only,
// each sorted, groups in the order of their first member.
QList<QList<int>> groups(const std::vector<quint64>& hashes, int maxDistance = similarDistance);
} // namespace PhotoHash
