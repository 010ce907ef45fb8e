#include "Platform/Desktop/SoundServer.h"

namespace Platform {

std::unique_ptr<SoundServer> makeSoundServer() {
    // This build carries no client of a sound server: the engines show their empty state.
    return std::make_unique<NoSoundServer>();
}

} // namespace Platform
