#pragma once
// The helper's whole fan state: what the application last asked for, which fans the helper has
// taken from the system, and the safety rules that decide every SMC write the helper makes.
#include "Platform/Desktop/FanHelperWire.h"
#include "Platform/SMC/SMCKeys.h"

#include <QJsonObject>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

// The SMC as the fan state sees it: one key read or written as a double.
class FanSmc {
public:
    virtual ~FanSmc() = default;
    virtual bool read(const std::string& key, double* out) = 0;
    virtual bool write(const std::string& key, double value) = 0;
};

struct Wanted {
    std::string mode = Platform::FanHelperWire::kModeAuto;
    double rpm = 0;
    bool operator==(const Wanted&) const = default;
};

class Fans {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Options {
        double staleAfter = 10;    // seconds without a "state" message before the fans go back
        double emergencyTemp = 90; // °C at which every held fan runs at its maximum
        bool dryRun = false;       // print each write instead of making it
        std::function<void(const std::string&)> print;     // dry-run lines; stdout when empty
        std::function<TimePoint()> now;                    // monotonic; steady_clock when empty
        std::function<void(const std::set<int>&)> persist; // the fans that may be forced
    };

    // Four-character SMC keys only reach fans 0 to 9.
    static constexpr int kMaxFans = Platform::SMCKeys::kMaxFans;

    Fans(FanSmc& smc, Options options);

    QJsonObject handle(const QJsonObject& request);
    void tick();
    void releaseAll();
    // The release at termination: after it no tick takes a fan again. Safe to call repeatedly.
    void shutDown();
    QJsonObject status();

    // Fans an earlier run left forced: counted as taken, so the next release gives them back.
    void adopt(const std::set<int>& fans);
    std::set<int> managedFans();
    std::map<int, Wanted> wantedFans();

    // "write KEY = VALUE" with the value in its shortest exact form, always with a fraction.
    static std::string writeLine(const std::string& key, double value);

private:
    bool write(const std::string& key, double value);
    bool readFinite(const std::string& key, double* out);
    void setFixed(int fan, double rpm, bool emergency);
    void giveBack(int fan);
    double hottestCPU();
    int count();
    bool isStale();
    void persistHeld(std::optional<int> alsoHeld = std::nullopt);

    FanSmc& m_smc;
    Options m_options;
    std::mutex m_lock;
    std::map<int, Wanted> m_wanted;
    std::optional<TimePoint> m_lastMessage; // none: the distant past, so the helper starts stale
    std::set<int> m_managed;
    std::map<int, double> m_lastTarget;
    std::set<int> m_pendingRelease; // taken fans whose give-back write failed; retried each tick
    bool m_shutDown = false;
};
