#pragma once
// Makes the shared components' C++ side known to a QML engine: the singletons Theme, Fmt,
// Hover and Explainers, the painted charts and gauges (module "Rurodida" 1.0) and the
// image://symbol provider. Call once per engine before loading any screen.
class QQmlEngine;

void registerViewTypes(QQmlEngine& engine);
