#pragma once
// The colour profile colord gives an X output, by its title. None when colord does not run.
#include <QString>
#include <optional>

namespace Platform {
std::optional<QString> colorProfileTitle(const QString& connector);
}
