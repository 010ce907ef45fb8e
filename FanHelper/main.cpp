// RurodidaFanHelper: the root daemon that applies fan modes and targets for the application.
#include <cstdio>

int main() {
    std::fprintf(stderr, "RurodidaFanHelper: not yet serving\n");
    return 0;
}
