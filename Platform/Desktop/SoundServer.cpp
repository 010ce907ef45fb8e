#include "Platform/Desktop/SoundServer.h"

#include "Platform/Desktop/PulseSoundServer.h"

namespace Platform {

namespace {
std::shared_ptr<SoundServer>& chosen() {
    static std::shared_ptr<SoundServer> server;
    return server;
}
} // namespace

std::shared_ptr<SoundServer> makeSoundServer() {
    if (chosen()) return chosen();
    return std::make_shared<PulseSoundServer>();
}

void useSoundServer(std::shared_ptr<SoundServer> server) {
    chosen() = std::move(server);
}

} // namespace Platform
