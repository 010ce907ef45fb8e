#pragma once
// Where the application keeps its settings and data files.
#include <QString>

namespace AppPaths {
// $XDG_DATA_HOME/Rurodida (default ~/.local/share/Rurodida); not created here.
QString dataDir();
// $XDG_CONFIG_HOME/Rurodida (default ~/.config/Rurodida); not created here.
QString configDir();
// dataDir() + "/" + name.
QString dataFile(const QString& name);
} // namespace AppPaths
