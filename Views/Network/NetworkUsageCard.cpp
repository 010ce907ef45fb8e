/*
 * Turns stored traffic totals into lists of plain maps that QML can show directly. refresh() asks
 * the history for totals over 1, 7 and 30 days, joins them with the given interfaces into rows,
 * then builds daily bars scaled to the busiest day. Both lists are rebuilt from empty on every
 * call, and changed() follows once they are complete.
 */
#include "NetworkUsageCard.h"

#include "Core/Base/Fmt.h"
#include "Core/History/HistoryStore.h"
#include "Core/Network/NetInterfaces.h"
#include "Core/Network/NetworkPage.h"
#include "Views/Style/Theme.h"

#include <QLocale>

using namespace NetworkPage;

namespace {
// The row carries a colour name, resolved here against the theme; a name not listed gets the
// network colour.
QColor namedColor(const QString& name) {
    const Theme& t = Theme::shared();
    if (name == QLatin1String("cpu")) return t.cpu();
    if (name == QLatin1String("memory")) return t.memory();
    if (name == QLatin1String("secondary")) return t.secondaryLabel();
    return t.network();
}
} // namespace

// With no rows to show, the flag tells "not read yet" apart from "read, and nothing found".
QString NetworkUsageCard::usageEmpty() const {
    return m_usageRead ? QStringLiteral("Nothing has gone over a network connection in the last 30 days.")
                       : QStringLiteral("Reading this computer's network connections…");
}

void NetworkUsageCard::refresh(const QList<NetInterface>& interfaces, bool read) {
    m_usageRead = read;
    const HistoryStore& history = HistoryStore::shared();
    const QList<UsageRow> rows =
        NetworkPage::usageRows(interfaces, history.netUsage(1), history.netUsage(7), history.netUsage(30));
    auto bytes = [](double v) { return Fmt::bytes(v, 1); };
    m_usageRows.clear();
    for (const UsageRow& r : rows) {
        QVariantList figures;
        // The order is fixed as today, week, month, and the view has to read it by position.
        // "zero" lets it style a dash without comparing texts.
        for (double v : {r.today, r.week, r.month})
            figures << QVariantMap{{"text", v > 0 ? bytes(v) : QStringLiteral("—")}, {"zero", v <= 0}};
        m_usageRows << QVariantMap{
            {"label", r.label},
            {"note", r.note},
            {"color", namedColor(r.color)},
            {"figures", figures},
            {"help", QStringLiteral("%1: %2 sent and received today, %3 in the last 7 days")
                         .arg(r.label, bytes(r.today), bytes(r.week))}};
    }
    const QList<HistoryStore::DayTraffic> days = history.netUsagePerDay(7);
    // Starts at 1 so that a week without traffic never hands barHeight() a scale of zero. Days
    // totalling 200, 800 and 400 give a scale of 800.
    double scale = 1;
    for (const HistoryStore::DayTraffic& d : days)
        scale = std::max(scale, d.down + d.up);
    m_weekBars.clear();
    const QLocale locale;
    // The last entry is labelled "Today", so the history must deliver the days oldest first.
    for (qsizetype i = 0; i < days.size(); ++i) {
        const double total = days[i].down + days[i].up;
        const QDateTime day = dateOf(days[i].date);
        const QString weekday = locale.toString(day, QStringLiteral("ddd"));
        m_weekBars << QVariantMap{
            {"height", barHeight(total, scale)},
            {"opacity", total > 0 ? 0.75 : 0.2},
            {"label", i == days.size() - 1 ? QStringLiteral("Today") : weekday},
            {"help",
             total > 0
                 ? QStringLiteral("%1: %2 sent and received").arg(Fmt::clockFull(day), Fmt::bytes(total, 1))
                 : weekday + QStringLiteral(": nothing recorded (Rurodida wasn't running)")}};
    }
    emit changed();
}
