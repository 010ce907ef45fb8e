/*
 * Turns the shared latency monitor's samples into finished texts, a colour and two chart lines, so
 * the view only displays them. refresh() does all of this in one pass and then emits changed();
 * nothing is updated piecemeal. Two checks steer it, whether the public resolver may be contacted
 * and whether the router may be, and a host that fails its check gets no median and an empty line.
 * The formatting methods forward to NetworkPage, so the chart's labels and the card's figures
 * share one wording.
 */
#include "NetworkQualityCard.h"

#include "Core/Base/Fmt.h"
#include "Core/Network/LatencyMonitor.h"
#include "Core/Network/NetworkPage.h"
#include "Platform/Tools/Offline.h"
#include "Views/Style/Theme.h"

using namespace NetworkPage;

QString NetworkQualityCard::probeNote() const {
    return LatencyMonitor::probeNote();
}

// The qualified name matters: inside the class a plain millisecondText(ms) would find this method
// again and call itself without end.
QString NetworkQualityCard::millisecondText(double ms) const {
    return NetworkPage::millisecondText(ms);
}
QString NetworkQualityCard::millisecondAxis(double ms) const {
    return NetworkPage::millisecondAxis(ms);
}

void NetworkQualityCard::refresh() {
    const LatencyMonitor& m = LatencyMonitor::shared();
    const LinkStats router = m.gatewayStats();
    // The router's stats come ready from the monitor, while these are built here from the raw
    // internet samples.
    const LinkStats internet(LatencyMonitor::publicResolver, m.internet());
    // A known address is enough: with 0 replies and a non-empty gateway host this is still true.
    const bool routerAnswers = router.received > 0 || !m.gatewayHost().isEmpty();
    const bool reachable = Platform::mayContact(LatencyMonitor::publicResolver);
    const LinkQuality::Verdict v = LinkQuality::verdict(internet, routerAnswers, reachable);
    const Theme& t = Theme::shared();
    // There is no default case, so a tone added to the enum without a case here would leave the
    // previous refresh's colour in place.
    switch (v.tone) {
    case LinkQuality::Tone::good:
        m_toneColor = t.good();
        break;
    case LinkQuality::Tone::warn:
        m_toneColor = t.warn();
        break;
    case LinkQuality::Tone::bad:
        m_toneColor = t.bad();
        break;
    case LinkQuality::Tone::info:
        m_toneColor = t.secondaryLabel();
        break;
    }
    m_verdictTitle = v.title;
    m_verdictDetail = v.detail;
    m_pingCount =
        m.internet().isEmpty() ? QString() : QStringLiteral("%1 pings so far").arg(m.internet().size());
    m_latency = NetworkPage::millisecondText(reachable ? internet.median : std::nullopt);
    // The test is whether a jitter exists, not whether it is above zero, so 0 shows as "0 ms" and
    // 3.6 as "4 ms".
    m_jitter = reachable && internet.jitter ? QStringLiteral("%1 ms").arg(*internet.jitter, 0, 'f', 0)
                                            : QStringLiteral("—");
    // The cast keeps the division from being done in whole numbers: 20 sent and 19 received give
    // 1/20 = 0.05, not 0. With nothing sent the loss is 0, which avoids dividing by zero.
    const double loss = internet.sent > 0 ? double(internet.sent - internet.received) / internet.sent : 0;
    m_loss = reachable && internet.sent >= 1 ? Fmt::percent(loss, 0) : QStringLiteral("—");
    m_lossWarns = NetworkPage::lossWarns(loss);
    // Pings that stood in for a host that may not be contacted drew no line of it.
    const bool routerReachable = Platform::mayContact(m.gatewayHost());
    m_routerLine = QVariant::fromValue(pingLine(routerReachable ? m.gateway() : QList<PingSample>{}));
    m_internetLine = QVariant::fromValue(pingLine(reachable ? m.internet() : QList<PingSample>{}));
    const Window w =
        qualityWindow(m.internet(), m.gateway(), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    m_qualityStart = dateOf(w.start);
    m_qualityEnd = dateOf(w.end);
    // The text for a chart without a line, most specific reason first: contact not allowed, then
    // no samples yet, then samples but no replies.
    m_qualityEmpty = !reachable               ? v.title
                     : m.internet().isEmpty() ? QStringLiteral("Measuring…")
                                              : QStringLiteral("No replies to ping yet");
    // Both figures go into one arg() call, which fills the two places in a single pass, so the
    // first text can't be mistaken for a place marker.
    m_qualityFooter =
        m.gatewayHost().isEmpty()
            ? QStringLiteral("This computer has no router to ping right now.")
            : QStringLiteral("To your router %1 · to the internet %2")
                  .arg(NetworkPage::millisecondText(routerReachable ? router.median : std::nullopt),
                       NetworkPage::millisecondText(reachable ? internet.median : std::nullopt));
    // Emitted last, so a binding that re-reads on the signal sees values from the same refresh.
    emit changed();
}
