#pragma once
// A compute kernel on the graphics processor, through EGL and OpenGL 4.3 without any window:
// opened, compiled and dispatched on the one thread that owns its context.
#include <QString>
#include <memory>

namespace Platform {

class ComputeDevice {
public:
    virtual ~ComputeDevice() = default;
    // One pass of the kernel over threadCount invocations, waited for; false when the device
    // failed or did not finish within the wait.
    virtual bool dispatch(quint32 iterations, int threadCount) = 0;
};

struct ComputeOpening {
    std::unique_ptr<ComputeDevice> device;
    QString name;  // the renderer's own name
    QString error; // why there is no device
    bool software = false;
};

// Opens the first hardware device (a software renderer only when allowed), makes its context
// current on the calling thread and compiles the load kernel there.
ComputeOpening openGLCompute(bool allowSoftware);

} // namespace Platform
