#pragma once
// Pings condensed: one ping's result, the counts, median and jitter of a list of them, and the
// one-line verdict the connection-quality card shows for the internet's figures.
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

struct PingSample {
    double date = 0; // seconds since 1970, when the ping started
    std::optional<double> ms;
    bool operator==(const PingSample&) const = default;
};

struct LinkStats {
    QString host;
    int sent = 0;
    int received = 0;
    std::optional<double> median;
    std::optional<double> jitter;

    LinkStats() = default;
    LinkStats(const QString& host, const QList<PingSample>& samples);
    bool operator==(const LinkStats&) const = default;
};

namespace LinkQuality {
enum class Tone { good, warn, bad, info };
struct Verdict {
    QString title;
    QString detail;
    Tone tone = Tone::info;
    bool operator==(const Verdict&) const = default;
};
// `reachable` false: the internet may not be contacted (offline), so its pings went to this
// computer in its place and say nothing about the connection.
Verdict verdict(const LinkStats& stats, bool gatewayResponds, bool reachable = true);
} // namespace LinkQuality
