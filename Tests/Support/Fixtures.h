#pragma once
// Where the test fixtures live (the test entry sets RURODIDA_FIXTURES for every test process).
#include <QString>

inline QString fixture(const QString& rel) {
    return qEnvironmentVariable("RURODIDA_FIXTURES") + "/" + rel;
}
