#pragma once
// What the security check reads from the machine, each as a plain answer: true, false, or none
// when this machine cannot tell.
#include "Core/Security/Security.h"

#include <QString>
#include <optional>

namespace SecurityReaders {
// The system's disk sits on a dm-crypt layer; none when "/" is on no block device.
std::optional<bool> rootEncrypted(const QString& procRoot, const QString& sysRoot);
// A firewall service runs, or (as root) the ruleset drops incoming traffic.
std::optional<bool> firewallOn(const Security::Options& o);
// Whether an `nft -j list ruleset` document drops what reaches an input hook by default.
bool rulesetDropsInput(const QByteArray& json);
std::optional<bool> secureBootOn(const QString& sysRoot);
// No source or setting lets packages in without a signature check; `aptConfig` is the dump.
std::optional<bool> packagesVerified(const QString& etcRoot, const QString& aptConfig);
// Whether a line of an apt source file (one-line or deb822 form) turns the check off.
bool sourceLineUnsigned(const QString& line, bool deb822);
// "1.0.3" from `clamscan --version`; empty when it names no version.
QString clamVersion(const QString& output);
} // namespace SecurityReaders
