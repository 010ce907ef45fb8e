#pragma once
// What the two inspectors of the Processes page say: the process inspector's facts, load and
// open files from the row and the loader's details, its copied description, the app inspector's
// totals, and the texts of the quit confirmation and its outcomes.
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Processes/ProcessTypes.h"

#include <QVariantMap>

struct ProcessDetailInfo;

namespace ProcessInspector {
struct Context {
    bool watts = false;
    QString loginName;
    QDateTime now;
    int historyCount = 0; // values of the CPU series shown
};

QString parentText(const ProcessDetailInfo& info);
// A command line as one line a person reads: each word as a name is shown, words apart by one
// space, and a word that holds a space or a quotation mark inside quotation marks (its own
// marks as \"), so where one word ends is never a guess.
QString commandText(const QStringList& words);
QString unknownDetail(const ProcessDetailInfo& info);
// Everything the process panel draws, by name (see the .cpp for the fields).
QVariantMap process(const ProcessRow& row, const ProcessDetailInfo& info, const Context& context);
// Seven lines, then the explanation and the command when there are any.
QString copyText(const ProcessRow& row, const ProcessDetailInfo& info, const QDateTime& now);
QVariantMap group(const AppGroup& group);

// "Quit Firefox?" / "Force quit Firefox?"
QString confirmTitle(const QString& name, bool force);
QString confirmDetail(int processes);
QString confirmButton(bool force);
// The alert after a quit that did not go through; empty for done.
QString processOutcome(ProcessMonitor::KillResult result, const QString& name);
QString groupOutcome(ProcessMonitor::KillResult result, const QString& name);
} // namespace ProcessInspector
