/*
 * Turns the raw SMART log and identify data of NVMe drives into CSMARTInfo records. The reader
 * opens each service in turn, lets one filler decode the log and the other the identity text, and
 * packs the records that got a log at the front of the caller's array.
 */
#include "CSMART/CSMART.h"
#include "CSMART/CSMARTPages.h"

#include <cstring>

namespace {

uint64_t le64(const uint8_t* b) {
    // From the highest byte down, so b[0] ends lowest: 01 02 and six zeros give 0x0201, 513.
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

// A 128-bit little-endian counter: high half × 2^64 + low half, each converted on its own.
double counter(const uint8_t* b) {
    // A double is exact only up to 2^53; larger counts are rounded.
    return double(le64(b + 8)) * 18446744073709551616.0 + double(le64(b));
}

} // namespace

// `out` needs width + 1 bytes. A field of six, "  AB  ", becomes "AB"; one all spaces becomes
// empty.
void csmart_copy_text(char* out, const uint8_t* field, int width) {
    std::memcpy(out, field, size_t(width));
    out[width] = 0;
    for (int i = width - 1; i >= 0 && (out[i] == ' ' || out[i] == 0); --i)
        out[i] = 0;
    int lead = 0;
    while (out[lead] == ' ')
        ++lead;
    // The ranges overlap, hence memmove; the + 1 brings the terminator along.
    if (lead > 0) std::memmove(out, out + lead, std::strlen(out + lead) + 1);
}

void csmart_fill_smart(CSMARTInfo* info, const uint8_t* log) {
    info->ok = 1;
    info->criticalWarning = log[0];
    // Kelvin, low byte first: 2C 01 is 300, so 27 °C.
    info->temperatureC = int32_t(uint16_t(log[1] | (log[2] << 8))) - 273;
    info->availableSpare = log[3];
    info->availableSpareThreshold = log[4];
    info->percentageUsed = log[5];
    info->dataUnitsRead = counter(log + 32);
    info->dataUnitsWritten = counter(log + 48);
    info->hostReadCommands = counter(log + 64);
    info->hostWriteCommands = counter(log + 80);
    info->powerCycles = counter(log + 112);
    info->powerOnHours = counter(log + 128);
    info->unsafeShutdowns = counter(log + 144);
    info->mediaErrors = counter(log + 160);
    info->errorLogEntries = counter(log + 176);
}

void csmart_fill_identity(CSMARTInfo* info, const uint8_t* id) {
    csmart_copy_text(info->serial, id + 4, 20);
    csmart_copy_text(info->model, id + 24, 40);
    csmart_copy_text(info->firmware, id + 64, 8);
}

int csmart_read_services(std::vector<std::unique_ptr<csmart::NvmeService>>& services, CSMARTInfo* out,
                         int max) {
    if (!out || max < 1 || services.empty()) return 0;
    int found = 0;
    for (size_t i = 0; i < services.size() && found < max; ++i) {
        CSMARTInfo* rec = &out[found];
        std::memset(rec, 0, sizeof *rec);
        if (auto smart = services[i]->open()) {
            uint8_t log[512];
            std::memset(log, 0, sizeof log);
            if (smart->readSmartLog(log)) csmart_fill_smart(rec, log);
            static thread_local uint8_t id[4096];
            // The buffer outlives the call and would still hold the previous drive's data.
            std::memset(id, 0, sizeof id);
            if (smart->readIdentify(id)) csmart_fill_identity(rec, id);
        }
        // Without a log the slot is not counted, and the next service clears and reuses it.
        if (rec->ok) ++found;
    }
    return found;
}
