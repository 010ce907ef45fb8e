/*
 * Turns a list of pings into figures and the figures into a verdict. LinkStats counts a sample
 * without ms as sent but not received, and takes median and jitter from the replies alone.
 * verdict() is a ladder in which the first match wins: reachability, then sample count, then loss,
 * then delay. Each step relies on the ones above having ruled out their cases, so reordering them
 * changes the result.
 */
#include "Core/Network/LinkQuality.h"

#include <algorithm>
#include <cmath>

LinkStats::LinkStats(const QString& h, const QList<PingSample>& samples)
    : host(h), sent(int(samples.size())) {
    QList<double> replies;
    for (const auto& s : samples)
        if (s.ms) replies << *s.ms;
    received = int(replies.size());
    if (!replies.isEmpty()) {
        std::sort(replies.begin(), replies.end());
        // For an even count this is the upper of the two middle values: 10, 20, 30, 40 gives 30.
        median = replies[replies.size() / 2];
    }
    double sum = 0;
    int pairs = 0;
    for (int i = 1; i < samples.size(); ++i) {
        // Only neighbours that both got a reply are compared. For 10, 14, lost, 20, 23 the
        // differences are 4 and 3, so jitter is 3.5; the gap from 14 to 20 is left out.
        if (!samples[i].ms || !samples[i - 1].ms) continue;
        sum += std::abs(*samples[i].ms - *samples[i - 1].ms);
        ++pairs;
    }
    if (pairs > 0) jitter = sum / pairs;
}

LinkQuality::Verdict LinkQuality::verdict(const LinkStats& s, bool gatewayResponds, bool reachable) {
    if (!reachable)
        return {QStringLiteral("Not measured"),
                QStringLiteral(
                    "Offline: pings stay on this computer, so no latency to the internet was measured."),
                Tone::info};
    if (s.sent < 3)
        return {QStringLiteral("Measuring\u2026"),
                QStringLiteral("Pinging every few seconds while this screen is open."), Tone::info};
    // At least three pings were sent by now, so the division is never by zero. One lost of three
    // is 0.33, which already reads as losing packets.
    const double loss = double(s.sent - s.received) / s.sent;
    if (loss >= 0.5 && gatewayResponds)
        return {"No replies",
                "Pings to the internet are being dropped or blocked. That alone doesn't mean the internet is "
                "broken \u2014 some networks ignore pings.",
                Tone::warn};
    if (loss >= 0.5)
        return {"No network to test", "This computer isn't answering pings on any connection right now.",
                Tone::info};
    if (loss >= 0.2)
        return {"Losing packets",
                "One in five pings never came back. Calls will break up and pages will stall.", Tone::bad};
    if (loss >= 0.02)
        return {"Occasional dropouts", "A few pings were lost. Usually fine, but video calls may hiccup.",
                Tone::warn};
    // With loss under 2% there was at least one reply, so stats built from samples have a median
    // here.
    const double median = s.median.value_or(0);
    // Unknown jitter counts as steady. A median of 25 with jitter 12 misses "Great" but passes
    // "Good"; with jitter 30 it falls to "Fine for browsing".
    const auto steady = [&](double limit) { return !s.jitter || *s.jitter < limit; };
    if (median < 30 && steady(10))
        return {"Great for video calls", "Snappy and steady \u2014 this is what games and video calls want.",
                Tone::good};
    if (median < 60 && steady(25))
        return {"Good for video calls", "Comfortable for calls, streaming and browsing.", Tone::good};
    if (median < 120)
        return {"Fine for browsing", "Everything works, but calls and games may feel a little behind.",
                Tone::warn};
    if (median < 250)
        return {"Sluggish", "Pages will take a moment to start loading and calls will lag.", Tone::bad};
    return {"Very slow",
            "Round trips take a quarter of a second or more. Check your Wi-Fi signal or the router.",
            Tone::bad};
}
