#include "FanHelper/Fans.h"

#include <QJsonArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace W = Platform::FanHelperWire;
namespace F = Platform::SMCKeys::Fan;

// The processor's temperatures, whichever of them the machine has; the hottest counts.
const std::vector<std::string>& cpuKeys() {
    namespace T = Platform::SMCKeys::Temperature;
    static const std::vector<std::string> keys = {T::kCpuProximity,
                                                  T::kCpuDie,
                                                  "TC0E",
                                                  "TC0F",
                                                  "TCXC",
                                                  "TCAD",
                                                  T::cpuCore(1).toStdString(),
                                                  T::cpuCore(2).toStdString(),
                                                  T::performanceCore(9).toStdString(),
                                                  "Tp0T",
                                                  "Tp01",
                                                  "Tp05"};
    return keys;
}

std::string fanKey(int fan, const char* field) {
    return Platform::SMCKeys::fanKey(fan, field).toStdString();
}

} // namespace

Fans::Fans(FanSmc& smc, Options options) : m_smc(smc), m_options(std::move(options)) {
    if (!m_options.now) m_options.now = [] { return std::chrono::steady_clock::now(); };
    if (!m_options.print)
        m_options.print = [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
}

std::string Fans::writeLine(const std::string& key, double value) {
    // Plain digits from 0.0001 up to 1e16, an exponent outside that range: the shortest form alone
    // would print 100000 as 1e+05.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buf, res.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return "write " + key + " = " + text;
}

bool Fans::write(const std::string& key, double value) {
    if (m_options.dryRun) {
        m_options.print(writeLine(key, value));
        return true;
    }
    return m_smc.write(key, value);
}

bool Fans::readFinite(const std::string& key, double* out) {
    double v = 0;
    if (!m_smc.read(key, &v) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

void Fans::persistHeld(std::optional<int> alsoHeld) {
    if (!m_options.persist) return;
    std::set<int> held = m_managed;
    if (alsoHeld) held.insert(*alsoHeld);
    m_options.persist(held);
}

QJsonObject Fans::handle(const QJsonObject& request) {
    const QJsonValue cmd = request.value(W::kCommand);
    if (!cmd.isString()) return status();
    const QString c = cmd.toString();
    if (c == W::kState) {
        {
            std::lock_guard guard(m_lock);
            m_lastMessage = m_options.now();
            m_wanted.clear();
            const QJsonValue fans = request.value(W::kFans);
            QJsonArray entries = fans.isArray() ? fans.toArray() : QJsonArray();
            if (std::any_of(entries.begin(), entries.end(),
                            [](const QJsonValue& v) { return !v.isObject(); }))
                entries = QJsonArray();
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const QJsonObject e = entries.at(i).toObject();
                Wanted w;
                const QJsonValue mode = e.value(W::kMode);
                const QJsonValue rpm = e.value(W::kRpm);
                if (mode.isString()) w.mode = mode.toString().toStdString();
                if (rpm.isDouble()) w.rpm = rpm.toDouble();
                // A speed that is not a number cannot be clamped or compared: the system keeps the fan.
                if (!std::isfinite(w.rpm)) w = Wanted{W::kModeAuto, 0};
                m_wanted[int(i)] = w;
            }
        }
        tick();
        return status();
    }
    if (c == W::kAuto) {
        releaseAll();
        return status();
    }
    return status();
}

bool Fans::isStale() {
    if (!m_lastMessage) return true;
    const std::chrono::duration<double> age = m_options.now() - *m_lastMessage;
    return age.count() > m_options.staleAfter;
}

void Fans::tick() {
    std::lock_guard guard(m_lock);
    if (m_shutDown) return;
    if (isStale()) {
        for (int fan : std::set<int>(m_managed))
            giveBack(fan);
        m_wanted.clear();
        return;
    }
    const double hot = hottestCPU();
    const int n = count();
    const bool emergency = hot >= m_options.emergencyTemp;
    for (int fan = 0; fan < n; ++fan) {
        const bool taken = m_managed.count(fan) > 0;
        auto it = m_wanted.find(fan);
        if (it == m_wanted.end()) {
            // A fan taken earlier and then left out of the request is still held, so heat drives it.
            if (emergency && taken) {
                double max = 0;
                setFixed(fan, readFinite(fanKey(fan, F::kMax), &max) ? max : NAN, true);
            } else if (m_pendingRelease.count(fan)) {
                giveBack(fan);
            }
            continue;
        }
        const Wanted& w = it->second;
        if (emergency && (w.mode == W::kModeFixed || taken)) {
            double max = 0;
            setFixed(fan, readFinite(fanKey(fan, F::kMax), &max) ? max : NAN, true);
        } else if (w.mode == W::kModeFixed) {
            setFixed(fan, w.rpm, false);
        } else if (taken) {
            giveBack(fan);
        }
    }
    // Fans beyond the count (it can fail to read) that are still held: back to the system when a
    // give-back is owed, at their maximum under heat.
    for (int fan : std::set<int>(m_managed)) {
        if (fan < n) continue;
        if (m_pendingRelease.count(fan)) {
            giveBack(fan);
        } else if (emergency) {
            double max = 0;
            setFixed(fan, readFinite(fanKey(fan, F::kMax), &max) ? max : NAN, true);
        }
    }
}

void Fans::setFixed(int fan, double rpm, bool emergency) {
    double low = 0, high = 0;
    // A minimum above the maximum is a misread as surely as a failed read: clamping to it would
    // write a target outside what the fan states it can run at.
    const bool limits = std::isfinite(rpm) && readFinite(fanKey(fan, F::kMin), &low) &&
                        readFinite(fanKey(fan, F::kMax), &high) && low >= 0 && high > 0 && low <= high;
    if (!limits) {
        // Without both limits no target is safe to write. Under heat a taken fan must not stay
        // held at a low speed, so it goes back to the system's own control instead.
        if (emergency && m_managed.count(fan)) giveBack(fan);
        return;
    }
    const double target = std::min(high, std::max(rpm, low));
    const bool taken = m_managed.count(fan) > 0;
    auto last = m_lastTarget.find(fan);
    if (taken && last != m_lastTarget.end() && std::fabs(last->second - target) < 1) return;

    // The state file lists the fan before it is forced, so a helper killed in between still
    // knows to give it back.
    if (!taken) persistHeld(fan);
    if (!write(fanKey(fan, F::kMode), 1)) {
        if (taken)
            m_lastTarget.erase(fan);
        else
            persistHeld();
        return;
    }
    m_managed.insert(fan);
    m_pendingRelease.erase(fan);
    if (!write(fanKey(fan, F::kTarget), target)) {
        m_lastTarget.erase(fan); // forced but without the target: try again next tick
        return;
    }
    m_lastTarget[fan] = target;
}

void Fans::giveBack(int fan) {
    m_lastTarget.erase(fan);
    if (!write(fanKey(fan, F::kMode), 0)) {
        // Still forced: it stays ours, and every tick tries again.
        m_pendingRelease.insert(fan);
        return;
    }
    m_managed.erase(fan);
    m_pendingRelease.erase(fan);
    persistHeld();
}

void Fans::releaseAll() {
    std::lock_guard guard(m_lock);
    for (int fan : std::set<int>(m_managed))
        giveBack(fan);
    m_wanted.clear();
}

void Fans::shutDown() {
    std::lock_guard guard(m_lock);
    m_shutDown = true;
    for (int fan : std::set<int>(m_managed))
        giveBack(fan);
    m_wanted.clear();
}

void Fans::adopt(const std::set<int>& fans) {
    std::lock_guard guard(m_lock);
    for (int fan : fans)
        if (fan >= 0 && fan < kMaxFans) {
            m_managed.insert(fan);
            m_pendingRelease.insert(fan);
        }
}

std::set<int> Fans::managedFans() {
    std::lock_guard guard(m_lock);
    return m_managed;
}

std::map<int, Wanted> Fans::wantedFans() {
    std::lock_guard guard(m_lock);
    return m_wanted;
}

double Fans::hottestCPU() {
    double hottest = 0;
    for (const std::string& key : cpuKeys()) {
        double t = 0;
        if (m_smc.read(key, &t) && t > 0 && t < 130) hottest = std::max(hottest, t);
    }
    return hottest;
}

int Fans::count() {
    double n = 0;
    if (!readFinite(Platform::SMCKeys::kFanCount, &n) || n < 1) return 0;
    return int(std::min<double>(n, kMaxFans));
}

QJsonObject Fans::status() {
    std::lock_guard guard(m_lock);
    const int n = count();
    QJsonArray list;
    for (int fan = 0; fan < n; ++fan) {
        auto value = [&](const char* suffix) {
            double v = 0;
            return readFinite(fanKey(fan, suffix), &v) ? v : 0.0;
        };
        double mode = 0;
        const bool manual = readFinite(fanKey(fan, F::kMode), &mode) && mode != 0;
        list.append(QJsonObject{{W::kActual, value(F::kActual)},
                                {W::kMin, value(F::kMin)},
                                {W::kMax, value(F::kMax)},
                                {W::kTarget, value(F::kTarget)},
                                {W::kManual, manual},
                                {W::kOurs, m_managed.count(fan) > 0}});
    }
    return QJsonObject{{W::kOk, true}, {W::kVersion, 1}, {W::kCpu, hottestCPU()}, {W::kFans, list}};
}
