// Steps 1 and 2: the computer's identity and the locks and accounts a buyer asks about first.
#include "Core/Base/Fmt.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/SystemTools/HardwareProfileKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using Status = CheckItem::Status;

namespace CheckupSteps {

QString notCheckedDetail() {
    return QStringLiteral("Rurodida couldn't check this on this computer, so it isn't counted either way.");
}

// Stands for a reading that could not be made. The info status keeps it from being taken for a
// pass or a failure, and the shared sentence tells the user so.
CheckItem notChecked(const QString& title, const std::optional<QString>& section) {
    return item(title, QStringLiteral("Not checked"), notCheckedDetail(), Status::info, section);
}

// Fields are set by name rather than by position, so the order of the members in CheckItem does
// not matter here.
CheckItem item(const QString& title, const QString& value, const QString& detail, Status status,
               const std::optional<QString>& section) {
    CheckItem i;
    i.title = title;
    i.value = value;
    i.detail = detail;
    i.status = status;
    i.section = section;
    return i;
}

// Each kind of bad input, from text that isn't JSON to a section of the wrong shape, ends in an
// empty map. Callers can then look up keys without a separate error path, since a lookup in an
// empty map gives an invalid value.
QVariantMap parseHardwareJSON(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return {};
    const QJsonValue list = doc.object().value(HardwareProfileKeys::kHardwareSection);
    // Only the first entry of the section is used. It must be an object, because the lookups that
    // follow go by key.
    if (!list.isArray() || list.toArray().isEmpty() || !list.toArray().first().isObject()) return {};
    return list.toArray().first().toObject().toVariantMap();
}

// Nothing here is judged: the rows carry facts for the buyer to compare with the listing, so each
// one is info, whether it was read or not.
CheckGroup identity(const std::optional<Checkup::MacSpecs>& specs, const QString& osVersion,
                    const QList<VolumeInfo>& volumes, bool appleHardware) {
    CheckGroup g{QStringLiteral("This Computer"), QStringLiteral("laptopcomputer"), {}};
    if (specs) {
        g.items << item("Model", specs->marketingName,
                        "Compare this with the seller's listing." +
                            (specs->modelID.isEmpty() ? QString() : " Model ID: " + specs->modelID),
                        Status::info)
                << item("Serial number", specs->serial,
                        appleHardware ? QStringLiteral("Check it matches the sticker/box and look it up at "
                                                       "checkcoverage.apple.com.")
                                      : QStringLiteral("Check it matches the sticker/box."),
                        Status::info)
                << item("Processor", specs->chip, {}, Status::info)
                << item("Memory", specs->memory, {}, Status::info);
    } else {
        // Without specs the same four titles still appear, so the user sees what could not be read
        // instead of a shorter list.
        for (const char* title : {"Model", "Serial number", "Processor", "Memory"})
            g.items << notChecked(QString::fromLatin1(title));
    }
    g.items << (osVersion.isEmpty() ? notChecked("System") : item("System", osVersion, {}, Status::info));
    // The size is that of the root volume, and the row is left out when no volume is marked as
    // root.
    for (const VolumeInfo& v : volumes)
        if (v.isRoot) {
            g.items << item("Storage size", Fmt::bytes(v.total, 1), {}, Status::info);
            break;
        }
    return g;
}

// Blank output gives none, meaning unknown. Text that holds neither "Yes" line counts as a real
// answer and gives Enrollment::none, which ownership shows as a pass.
std::optional<Enrollment> parseEnrollment(const QString& output) {
    if (output.trimmed().isEmpty()) return std::nullopt;
    // This test must stay ahead of the next one: a computer enrolled through DEP can report both
    // lines with "Yes", and the stricter verdict has to win.
    if (output.contains("Enrolled via DEP: Yes", Qt::CaseInsensitive)) return Enrollment::dep;
    if (output.contains("MDM enrollment: Yes", Qt::CaseInsensitive)) return Enrollment::mdm;
    return Enrollment::none;
}

// Expects a name and a number on each line, with any amount of padding between them. "user1   501"
// is kept, while "daemon 1" and "nobody -2" fall outside the range for people's accounts.
QStringList parseDsclUsers(const QString& output) {
    QStringList names;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        bool ok = false;
        // A line without exactly two parts never reaches the conversion, so ok stays false and the
        // line is dropped.
        const qint64 uid = parts.size() == 2 ? parts[1].toLongLong(&ok) : 0;
        if (ok && uid >= 500 && uid <= 59999) names << parts[0];
    }
    return names;
}

// A key that is missing or has no numeric value leaves the default of UidRange in place. If a key
// appears twice, the later line wins.
UidRange parseLoginDefs(const QString& text) {
    UidRange r;
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    for (const QString& line : text.split('\n')) {
        const QStringList parts = line.trimmed().split(ws, Qt::SkipEmptyParts);
        // A key needs a value after it, and commented lines are passed over, so "#UID_MIN 500"
        // changes nothing.
        if (parts.size() < 2 || parts[0].startsWith('#')) continue;
        bool ok = false;
        const qint64 n = parts[1].toLongLong(&ok);
        if (!ok) continue;
        if (parts[0] == "UID_MIN") r.min = n;
        if (parts[0] == "UID_MAX") r.max = n;
    }
    return r;
}

QStringList parsePasswd(const QString& text, const UidRange& range) {
    QStringList names;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        // Empty fields are kept on purpose, because fields are found by position. In
        // "user1::1000:" the password is empty, yet the UID is still f[2]; dropping empty parts
        // would shift it to f[1].
        const QStringList f = line.split(':');
        bool ok = false;
        const qint64 uid = f.size() >= 3 ? f[2].toLongLong(&ok) : 0;
        // Both ends of the range belong to it. The check of ok comes first because a failed
        // conversion also yields 0, which a range starting at 0 would let through.
        if (ok && !f[0].isEmpty() && uid >= range.min && uid <= range.max) names << f[0];
    }
    return names;
}

// An empty hardware map, no enrollment text and no account list are all valid input: each leads to
// a row that isn't judged or, for the lock on other makers' hardware, to no row.
CheckGroup ownership(const QVariantMap& hardware, bool appleHardware,
                     const std::optional<QString>& enrollment, const std::optional<QStringList>& accounts) {
    CheckGroup g{QStringLiteral("Ownership & locks"), QStringLiteral("lock.shield"), {}};
    const QVariant lock = hardware.value(HardwareProfileKeys::Hardware::kActivationLockStatus);
    // A missing key gives an invalid variant, and a value of another type isn't trusted as text.
    // Both become an empty string, which the branches below read as unknown rather than off.
    const QString lockText = lock.typeId() == QMetaType::QString ? lock.toString() : QString();
    const QString lockTitle = QStringLiteral("Activation Lock (Find My)");
    if (!lockText.isEmpty() && lockText.contains("enabled"))
        g.items << item(
            lockTitle, "On",
            "Fine if this is your computer. If you're BUYING it, the seller must sign out of iCloud "
            "and turn off Find My before you pay — otherwise the computer can be locked remotely.",
            Status::info, QStringLiteral("Security Check"));
    else if (!lockText.isEmpty())
        g.items << item(
            lockTitle, "Off",
            "Find My is off. If this is your computer, turn it on so you can find it if it's lost.",
            Status::warn, QStringLiteral("Security Check"));
    else if (appleHardware)
        g.items << notChecked("Activation Lock");
    // Off Apple hardware there is no such lock: the row would only name the other platform.

    const QString mdm = QStringLiteral("Company management (MDM)");
    // Two kinds of not knowing meet here: no output was obtained, or parseEnrollment found it
    // blank. Both end in the same unjudged row.
    const auto enrolled = enrollment ? parseEnrollment(*enrollment) : std::nullopt;
    if (!enrolled)
        g.items << notChecked(mdm);
    else if (*enrolled == Enrollment::dep)
        g.items << item(
            mdm, "Enrolled via DEP",
            "This computer belongs to a company or school (Automated Device Enrollment). It will be "
            "taken over again after erasing. Don't buy it unless the organisation releases it.",
            Status::fail);
    else if (*enrolled == Enrollment::mdm)
        g.items << item(
            mdm, "Enrolled",
            "This computer is managed by an organisation. Ask the seller to remove the management "
            "profile.",
            Status::warn);
    else
        g.items << item(mdm, "Not managed", "No company or school controls this computer.", Status::pass);

    // An absent list and an empty one differ. Absent means nobody could be counted and isn't
    // judged; empty shows 0 and passes without a sentence. Two or more accounts warn, since a
    // wiped computer would not have them.
    if (!accounts)
        g.items << notChecked("User accounts");
    else if (accounts->size() >= 2)
        g.items << item("User accounts", QString::number(accounts->size()),
                        "Accounts: " + accounts->join(", ") +
                            ". A used computer should be erased so only your account exists.",
                        Status::warn);
    else
        g.items << item("User accounts", QString::number(accounts->size()),
                        accounts->isEmpty() ? QString()
                                            : QStringLiteral("Only one account on this computer."),
                        Status::pass);
    return g;
}

} // namespace CheckupSteps
