#include "App/QuickRenderer.h"

#include <gtest/gtest.h>

TEST(QuickRenderer, ChoiceFollowsTheEnvironmentThenTheGL) {
    using C = QuickRenderer::Choice;
    const std::optional<QString> none;
    struct Case {
        const char* quick;
        const char* rhi;
        const char* platform;
        std::optional<QString> gl;
        C expected;
    } cases[] = {
        // A GL that rasterises on the processor takes the software renderer.
        {"", "", "xcb", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), C::Software},
        {"", "", "xcb", QString("Gallium 0.4 on softpipe"), C::Software},
        {"", "", "wayland", QString("Software Rasterizer"), C::Software},
        {"", "", "xcb", QString("Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)"), C::OpenGL},
        {"", "", "xcb", QString("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"), C::OpenGL},
        {"", "", "wayland", QString("NVIDIA GeForce GTX 1650/PCIe/SSE2"), C::OpenGL},
        // No context, or one that says nothing: nothing for the OpenGL renderer to draw with.
        {"", "", "xcb", none, C::Software},
        {"", "", "xcb", QString(""), C::Software},
        // Without a display there is no GPU, whatever the GL would say.
        {"", "", "offscreen", QString("NVIDIA GeForce GTX 1650/PCIe/SSE2"), C::Software},
        {"", "", "minimal", none, C::Software},
        // A backend the user named always wins, on either GL.
        {"software", "", "xcb", QString("NVIDIA GeForce GTX 1650/PCIe/SSE2"), C::AsSet},
        {"rhi", "", "xcb", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), C::AsSet},
        {"", "opengl", "xcb", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), C::AsSet},
        {"", "vulkan", "offscreen", none, C::AsSet},
        // Blank is unset.
        {" ", "", "xcb", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), C::Software},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickRenderer::choose(c.quick, c.rhi, c.platform, c.gl), c.expected)
            << c.quick << "|" << c.rhi << "|" << c.platform << "|" << c.gl.value_or("(none)").toStdString();
    }
}
