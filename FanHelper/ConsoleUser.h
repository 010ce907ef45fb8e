#pragma once
// The user at the console: the owner of the active session on the machine's seat, as the login
// manager reports it over the system bus.
#include <optional>
#include <sys/types.h>

namespace ConsoleUser {
// None when there is no login manager, no active session, or no answer within a second.
std::optional<uid_t> uid();
} // namespace ConsoleUser
