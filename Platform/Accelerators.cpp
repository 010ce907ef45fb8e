/*
 * Reports no accelerators and no user clients, whatever entry is given.
 */
#include "Platform/Accelerators.h"

QList<Platform::AcceleratorEntry> Platform::accelerators() {
    return {};
}
QList<Platform::AcceleratorUserClient> Platform::userClients(const AcceleratorEntry&) {
    return {};
}
