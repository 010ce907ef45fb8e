#pragma once
// Which scene-graph renderer the windows draw with, chosen once at start before the first window.
// Qt Quick's OpenGL renderer on a GL that rasterises on the processor (llvmpipe, softpipe) costs
// far more memory and processor time than Qt Quick's own software renderer, which draws these
// screens (painted charts, text, rectangles; no shaders) the same.
#include <QString>
#include <optional>

namespace QuickRenderer {
enum class Choice {
    AsSet,    // the user named a backend in the environment: Qt follows it
    Software, // Qt Quick's own raster renderer
    OpenGL,   // the hardware GL
};

// True for the renderer strings of GL implementations that rasterise on the processor.
bool isSoftwareGL(const QString& glRenderer);

// `quickBackend` is QT_QUICK_BACKEND, `rhiBackend` QSG_RHI_BACKEND (empty when unset);
// `glRenderer` is the GL's GL_RENDERER, or none when no GL context could be made.
Choice choose(const QString& quickBackend, const QString& rhiBackend, const QString& platform,
              const std::optional<QString>& glRenderer);

// A platform without a display draws without a GPU anyway.
bool isHeadless(const QString& platform);

// Reads the environment and, where needed, the GL renderer string, and sets the graphics API of
// every window to come. Call after the application object exists. The GL is asked by a short
// run of this program with `kProbeArgument`: a GL context loads the driver (on llvmpipe, all of
// LLVM), which would stay resident in the application for its whole life.
Choice applyAtStart();

inline constexpr char kProbeArgument[] = "--print-gl-renderer";
// That run: prints GL_RENDERER (nothing without a context) and returns the exit status.
int probeMain(int argc, char** argv);
} // namespace QuickRenderer
