/*
 * Turns the sampler's current connections into display rows, a summary and a message for an empty
 * list. One reverse lookup serves both the filter and the row titles, so a row is titled by the
 * same name the filter was given.
 */
#include "NetworkConnectionsCard.h"

#include "Core/Network/ConnectionSampler.h"
#include "Core/Network/NetworkPage.h"
#include "Core/Network/ReverseDNS.h"

using namespace NetworkPage;

void NetworkConnectionsCard::refresh(bool showLocal, const QString& filter) {
    const QList<ActiveConnection>& all = ConnectionSampler::shared().connections();
    const ReverseDNS& rdns = ReverseDNS::shared();
    auto name = [&rdns](const QString& host) { return rdns.name(host); };
    const QList<ActiveConnection> shown = filteredConnections(all, showLocal, filter, name);
    const bool sampled = ConnectionSampler::shared().sampled();
    // Counts the whole list, not the filtered one: with 12 entries and 3 matches it still says 12.
    // An empty list reads as none open only once a sample has been taken.
    m_connectionSummary = !all.isEmpty() ? QStringLiteral("%1 open right now").arg(all.size())
                          : sampled      ? QStringLiteral("None open right now")
                                         : QStringLiteral("Looking…");
    m_connectionRows.clear();
    for (const ActiveConnection& c : shown) {
        const std::optional<QString> resolved = name(c.remoteHost);
        const QString scope = ActiveConnection::rawValue(c.scope);
        QString subtitle;
        // With a resolved name as the title, the raw address moves down here so that it stays
        // visible. Otherwise the title is already the address and only the scope is left to tell.
        if (resolved)
            subtitle = c.remoteHost + QStringLiteral(" · ") + scope;
        else
            subtitle = c.scope == ActiveConnection::Scope::internet ? QStringLiteral("the internet") : scope;
        m_connectionRows << QVariantMap{
            {"id", c.id()},
            {"app", c.app},
            {"iconPath", c.iconPath.value_or(QString())},
            {"badge", c.count >= 2 ? QStringLiteral("×%1").arg(c.count) : QString()},
            {"title", resolved.value_or(c.remoteHost)},
            {"subtitle", subtitle},
            {"port", c.remotePort < 1 ? QStringLiteral("—") : QString::number(c.remotePort)},
            {"proto", c.proto},
            {"state", c.state},
            {"established", c.state == QLatin1String("Established")},
            {"help", QStringLiteral("%1 → %2:%3 (%4, %5)")
                         .arg(c.app, c.remoteHost, QString::number(c.remotePort), c.proto, c.state)}};
    }
    // The order matters: an empty source list is explained before the filter is blamed. The last
    // case is reached when connections exist, no search text is set and still none is shown.
    if (!shown.isEmpty())
        m_connectionMessage.clear();
    else if (all.isEmpty())
        m_connectionMessage = sampled ? QStringLiteral("Nothing is connected right now.")
                                      : QStringLiteral("Reading the list of connections…");
    else if (!filter.isEmpty())
        m_connectionMessage = QStringLiteral("No connection matches “%1”.").arg(filter);
    else
        m_connectionMessage = QStringLiteral("Nothing else is connected right now.");
    // Follows the filtered rows, so the list's height changes with the search text.
    m_connectionListHeight = listHeight(int(shown.size()));
    emit changed();
}
