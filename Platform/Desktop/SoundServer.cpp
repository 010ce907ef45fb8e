#include "Platform/Desktop/SoundServer.h"

namespace Platform {

namespace {
std::shared_ptr<SoundServer>& chosen() {
    static std::shared_ptr<SoundServer> server;
    return server;
}
} // namespace

std::shared_ptr<SoundServer> makeSoundServer() {
    if (chosen()) return chosen();
    // This build carries no client of a sound server: the engines show their empty state.
    return std::make_shared<NoSoundServer>();
}

void useSoundServer(std::shared_ptr<SoundServer> server) {
    chosen() = std::move(server);
}

} // namespace Platform
