#pragma once
// The alert engine's fixed table of fourteen rules, the section a rule's notification opens,
// the quiet-hours rule and the threshold's text on the alerts page.
#include "Core/Navigation/Section.h"

#include <QList>
#include <QString>

struct AlertRule {
    QString id;
    QString title;
    QString detail;
    QString symbol;
    QString unit; // empty for a rule without threshold
    double lower = 0, upper = 0;
    double step = 1;
    double defaultThreshold = 0;
    bool defaultOn = true;
    bool hasThreshold() const { return upper > lower; }
    bool operator==(const AlertRule&) const = default;
};

class Settings;

namespace AlertRules {
// In the order the alerts page lists them.
const QList<AlertRule>& all();
// The first rule with the id; null for ids that name no rule (`test`, `keepAwake`).
const AlertRule* find(const QString& id);
// The rule's description for this machine: one that names Apple's accessories does so only on
// Apple hardware and names the kind of device elsewhere.
QString detailFor(const AlertRule& rule, bool appleHardware);
// The rule's switch and threshold as stored, else the rule's defaults (off and 0 for an id that
// names no rule).
bool isOn(const Settings& settings, const QString& ruleID);
double threshold(const Settings& settings, const QString& ruleID);
// The section that shows the subject of a rule; the alerts page for anything else.
Section sectionFor(const QString& ruleID);
// Quiet from `from` up to but not including `to`, wrapping past midnight; from = to is never.
bool quietAt(bool quiet, qint64 from, qint64 to, int hour);
// "80 % of one core", "1.5 GB": one decimal when the step is below one.
QString thresholdText(const AlertRule& rule, double value);
} // namespace AlertRules
