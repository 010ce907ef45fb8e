/*
 * Opens an OpenGL compute context without a window through EGL, builds a small arithmetic kernel
 * and returns a device that runs it on request. openGLCompute() picks the EGL device, creates the
 * context and leaves the program and its output buffer bound, so each dispatch() only sets the
 * iteration count, starts the work and waits for it. The context is current on the thread that
 * opened it, so dispatching and destroying the device belong on that thread. Until a GLDevice
 * takes over the display and context, every failure path has to release them itself.
 */
#include "Platform/Desktop/GLCompute.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <QByteArrayList>
#include <vector>

namespace Platform {

namespace {

// The same sums the load was designed around: a fract/fma chain the compiler cannot shorten.
const char* const kKernel = R"(#version 430
layout(local_size_x = 64) in;
layout(std430, binding = 0) buffer Out { float outv[]; };
uniform uint iterations;
void main() {
    uint gid = gl_GlobalInvocationID.x;
    float x = float(gid % 4096u) * 0.000244140625 + 0.25;
    float acc = 0.0;
    for (uint i = 0u; i < iterations; ++i) {
        x = fract(x * 1.0000001 + 0.0000001) * 2.0 - 1.0;
        acc = fma(x, x, acc);
    }
    outv[gid % 4096u] = acc;
}
)";

// Five seconds in nanoseconds, the longest one dispatch() waits for its fence.
constexpr GLuint64 kWaitNs = 5'000'000'000ull;

// A non-null result doesn't prove that the driver supports the function; the 4.3 context requested
// below is what promises these entry points.
template <class F> F proc(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

// Constructing one looks up all the entry points; copying it, as GLDevice does, copies only
// pointers.
struct GL {
    PFNGLGETSTRINGPROC getString = proc<PFNGLGETSTRINGPROC>("glGetString");
    PFNGLCREATESHADERPROC createShader = proc<PFNGLCREATESHADERPROC>("glCreateShader");
    PFNGLSHADERSOURCEPROC shaderSource = proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
    PFNGLCOMPILESHADERPROC compileShader = proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
    PFNGLGETSHADERIVPROC getShaderiv = proc<PFNGLGETSHADERIVPROC>("glGetShaderiv");
    PFNGLGETSHADERINFOLOGPROC shaderLog = proc<PFNGLGETSHADERINFOLOGPROC>("glGetShaderInfoLog");
    PFNGLCREATEPROGRAMPROC createProgram = proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    PFNGLATTACHSHADERPROC attachShader = proc<PFNGLATTACHSHADERPROC>("glAttachShader");
    PFNGLLINKPROGRAMPROC linkProgram = proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    PFNGLGETPROGRAMIVPROC getProgramiv = proc<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
    PFNGLGETPROGRAMINFOLOGPROC programLog = proc<PFNGLGETPROGRAMINFOLOGPROC>("glGetProgramInfoLog");
    PFNGLUSEPROGRAMPROC useProgram = proc<PFNGLUSEPROGRAMPROC>("glUseProgram");
    PFNGLGETUNIFORMLOCATIONPROC uniformLocation = proc<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    PFNGLUNIFORM1UIPROC uniform1ui = proc<PFNGLUNIFORM1UIPROC>("glUniform1ui");
    PFNGLGENBUFFERSPROC genBuffers = proc<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLBINDBUFFERPROC bindBuffer = proc<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC bufferData = proc<PFNGLBUFFERDATAPROC>("glBufferData");
    PFNGLBINDBUFFERBASEPROC bindBufferBase = proc<PFNGLBINDBUFFERBASEPROC>("glBindBufferBase");
    PFNGLGETERRORPROC getError = proc<PFNGLGETERRORPROC>("glGetError");
    PFNGLDISPATCHCOMPUTEPROC dispatchCompute = proc<PFNGLDISPATCHCOMPUTEPROC>("glDispatchCompute");
    PFNGLFENCESYNCPROC fenceSync = proc<PFNGLFENCESYNCPROC>("glFenceSync");
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = proc<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync");
    PFNGLDELETESYNCPROC deleteSync = proc<PFNGLDELETESYNCPROC>("glDeleteSync");

    // A new entry point must be added here too, or a null one would go unnoticed until it is
    // called.
    bool complete() const {
        return getString && createShader && shaderSource && compileShader && getShaderiv && shaderLog &&
               createProgram && attachShader && linkProgram && getProgramiv && programLog && useProgram &&
               uniformLocation && uniform1ui && genBuffers && bindBuffer && bufferData && bindBufferBase &&
               getError && dispatchCompute && fenceSync && clientWaitSync && deleteSync;
    }
};

// Takes ownership of an initialised display and of a context that is already current with the
// program and buffer bound.
class GLDevice : public ComputeDevice {
public:
    GLDevice(EGLDisplay display, EGLContext context, GL gl, GLint iterationsAt)
        : m_display(display), m_context(context), m_gl(gl), m_iterationsAt(iterationsAt) {}
    ~GLDevice() override {
        // A context that is still current is only marked for destruction, so it is unbound first.
        // The shader, program and buffer go with it.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        eglTerminate(m_display);
    }

    // Returns once the GPU has finished, or false when no fence could be made, the wait failed or
    // the time ran out. After a timeout the work may still be running.
    bool dispatch(quint32 iterations, int threadCount) override {
        m_gl.uniform1ui(m_iterationsAt, iterations);
        // The kernel runs 64 invocations per group, so the count is rounded down to whole groups:
        // 1000 gives 15 groups, or 960 invocations. Anything below 64 still runs one group.
        m_gl.dispatchCompute(GLuint(std::max(1, threadCount / 64)), 1, 1);
        GLsync fence = m_gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (!fence) return false;
        // The flush bit sends the queued commands to the GPU; without it the fence might never be
        // reached and the wait would just time out.
        const GLenum waited = m_gl.clientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
        m_gl.deleteSync(fence);
        return waited == GL_ALREADY_SIGNALED || waited == GL_CONDITION_SATISFIED;
    }

private:
    EGLDisplay m_display;
    EGLContext m_context;
    GL m_gl;
    GLint m_iterationsAt;
};

// Compares whole words, so an extension whose name merely begins with `word` doesn't count. A null
// list, as EGL returns on error, contains nothing.
bool hasWord(const char* list, const char* word) {
    return list && QByteArray(list).split(' ').contains(QByteArray(word));
}

ComputeOpening failed(const QString& why) {
    ComputeOpening o;
    o.error = why;
    return o;
}

} // namespace

ComputeOpening openGLCompute(bool allowSoftware) {
    const QString noDevice = QStringLiteral("This computer has no OpenGL-capable GPU.");
    const auto queryDevices = proc<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
    const auto deviceString = proc<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
    const auto platformDisplay = proc<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!queryDevices || !deviceString || !platformDisplay) return failed(noDevice);
    EGLint count = 0;
    // With no array to fill, the first call only reports how many devices there are. The second
    // may lower `count`, which then bounds the loops below.
    if (!queryDevices(0, nullptr, &count) || count <= 0) return failed(noDevice);
    std::vector<EGLDeviceEXT> devices(static_cast<size_t>(count));
    queryDevices(count, devices.data(), &count);

    // Hardware first, in the system's order; a software renderer runs on the processor threads
    // the processor load already keeps busy, so it is only a stand-in where one is asked for.
    EGLDeviceEXT chosen = nullptr;
    bool software = false;
    // Pass 0 accepts only hardware and pass 1 only software, if allowed. With a software device
    // listed before a hardware one, pass 0 skips the first and takes the second.
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (EGLint i = 0; i < count && !chosen; ++i) {
            const bool isSoftware =
                hasWord(deviceString(devices[size_t(i)], EGL_EXTENSIONS), "EGL_MESA_device_software");
            if (isSoftware == (pass == 1) && (!isSoftware || allowSoftware)) {
                chosen = devices[size_t(i)];
                software = isSoftware;
            }
        }
    if (!chosen) return failed(noDevice);

    EGLDisplay display = platformDisplay(EGL_PLATFORM_DEVICE_EXT, chosen, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return failed(noDevice);
    const QString noQueue = QStringLiteral("The GPU didn't hand out a work queue.");
    // EGL creates OpenGL ES contexts unless desktop OpenGL is bound on this thread. The extension
    // is needed because the context is made current with no surface at all.
    if (!eglBindAPI(EGL_OPENGL_API) ||
        !hasWord(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        eglTerminate(display);
        return failed(noQueue);
    }
    // Version 4.3 is the first with compute shaders in core and matches the kernel's "#version
    // 430".
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    // The surface type is set to 0 because its default asks for window support, which a display
    // without windows may not offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // A null config is still tried: drivers that allow contexts without a config accept it, and on
    // others the creation fails and is reported below.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1) config = nullptr;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        return failed(noQueue);
    }
    // Undoes the setup in the same order as the GLDevice destructor. It is for failures only; once
    // the device exists, calling it would destroy the context twice.
    auto release = [&] {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
    };
    GL gl;
    if (!gl.complete()) {
        release();
        return failed(noQueue);
    }

    const auto compileError = [](const char* log) {
        return QStringLiteral("The GPU couldn't compile the test: ") + QString::fromUtf8(log).trimmed();
    };
    GLuint shader = gl.createShader(GL_COMPUTE_SHADER);
    gl.shaderSource(shader, 1, &kKernel, nullptr);
    gl.compileShader(shader);
    GLint ok = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Starts zeroed, so a driver that writes no log leaves an empty string. Linking reuses it
    // after a successful compile.
    char log[1024] = {};
    if (!ok) {
        gl.shaderLog(shader, sizeof log, nullptr, log);
        release();
        return failed(compileError(log));
    }
    GLuint program = gl.createProgram();
    gl.attachShader(program, shader);
    gl.linkProgram(program);
    gl.getProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        gl.programLog(program, sizeof log, nullptr, log);
        release();
        return failed(compileError(log));
    }
    const GLint iterationsAt = gl.uniformLocation(program, "iterations");
    // The location is -1 when the linked program has no active uniform of that name, and
    // dispatch() would then have no way to set the load.
    if (iterationsAt < 0) {
        release();
        return failed(QStringLiteral("The GPU kernel is missing."));
    }
    // Stays in use for the device's life: dispatch() sets the uniform and starts the work on
    // whichever program is current.
    gl.useProgram(program);
    GLuint buffer = 0;
    gl.genBuffers(1, &buffer);
    gl.bindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    // 4096 floats of 4 bytes make 16384. The kernel's `gid % 4096u` keeps every write inside,
    // however many invocations run; it never reads the buffer, so no initial data is given.
    gl.bufferData(GL_SHADER_STORAGE_BUFFER, 16384, nullptr, GL_DYNAMIC_COPY);
    // glBufferData returns nothing, so a failed allocation shows only in the error flag.
    if (gl.getError() != GL_NO_ERROR) {
        release();
        return failed(QStringLiteral("Couldn't allocate GPU memory."));
    }
    // Index 0 is the `binding = 0` of the kernel's output block; the two must change together.
    gl.bindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, buffer);

    ComputeOpening o;
    o.name = QString::fromUtf8(reinterpret_cast<const char*>(gl.getString(GL_RENDERER)));
    o.software = software;
    // From here the device owns the display and context and releases them in its destructor.
    o.device = std::make_unique<GLDevice>(display, context, gl, iterationsAt);
    return o;
}

} // namespace Platform
