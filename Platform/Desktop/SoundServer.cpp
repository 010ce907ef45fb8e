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
    // Connected and filled on the client's own thread: a server that takes the connection and
    // never answers must not hold the thread that asked. Until the first picture comes, the
    // mirror says it is waiting.
    PulseSoundServer::Options o;
    o.firstFillMs = 0;
    return std::make_shared<PulseSoundServer>(o);
}

void useSoundServer(std::shared_ptr<SoundServer> server) {
    chosen() = std::move(server);
}

} // namespace Platform
