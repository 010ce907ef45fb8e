#pragma once
// The history store's four JSON files, each remembering what loading found.
#include "Core/Base/JsonStore.h"
#include "Core/History/HistoryStore.h"

struct HistoryStore::Files {
    explicit Files(const QString& dir)
        : appUsage(dir + "/app-usage.json"), appHours(dir + "/app-hours.json"),
          netUsage(dir + "/net-usage.json"), appNetwork(dir + "/app-network.json") {}
    JsonStore::File appUsage;
    JsonStore::File appHours;
    JsonStore::File netUsage;
    JsonStore::File appNetwork;
};
