// The fan helper's state rules on a fake SMC and a fake monotonic clock: clamping, the 1 rpm
// dedupe, the 90 °C override, staleness, the wanted table and what happens when writes fail.
#include "FanHelper/Fans.h"
#include "Platform/SMC/SMCKeys.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

namespace Keys = Platform::SMCKeys;
namespace FanField = Platform::SMCKeys::Fan;
namespace T = Platform::SMCKeys::Temperature;
std::string smcFanKey(int fan, const char* field) {
    return Keys::fanKey(fan, field).toStdString();
}

using Write = std::pair<std::string, double>;

// An SMC kept in a map. Accepted writes are stored in values, so later reads return them, but the
// actual speed does not follow the target unless a test sets it.
struct FakeSmc : FanSmc {
    std::map<std::string, double> values;
    std::set<std::string> failWrites;
    std::vector<Write> writes;   // accepted
    std::vector<Write> attempts; // every write asked for
    // A key that is not in the map is a failed read and leaves *out alone. Tests erase a key to
    // make it unreadable.
    bool read(const std::string& key, double* out) override {
        auto it = values.find(key);
        if (it == values.end()) return false;
        *out = it->second;
        return true;
    }
    bool write(const std::string& key, double value) override {
        // Recorded before the failure check, so a test can tell a write that was refused from one
        // that was not asked for.
        attempts.push_back({key, value});
        if (failWrites.count(key)) return false;
        writes.push_back({key, value});
        values[key] = value;
        return true;
    }
    // Hands over the accepted writes and empties the list, so the next call shows only what came
    // after. attempts is not cleared and covers the whole test.
    std::vector<Write> take() { return std::exchange(writes, {}); }
};

QJsonObject entry(const char* mode, double rpm) {
    return QJsonObject{{"mode", mode}, {"rpm", rpm}};
}
QJsonObject stateOf(QJsonArray fans) {
    return QJsonObject{{"cmd", "state"}, {"fans", fans}};
}

class FanHelperFans : public ::testing::Test {
protected:
    // Also called by tests at the start of each case. It replaces the key values only: the
    // recorded writes, attempts, persisted sets and the clock carry over from case to case.
    void SetUp() override {
        smc.values = {{Keys::kFanCount, 1},
                      {smcFanKey(0, FanField::kMin), 1200},
                      {smcFanKey(0, FanField::kMax), 5800},
                      {smcFanKey(0, FanField::kActual), 2000},
                      {smcFanKey(0, FanField::kTarget), 2000},
                      {smcFanKey(0, FanField::kMode), 0},
                      {T::kCpuProximity, 50}};
    }
    // The callbacks refer to this fixture, so the clock follows `seconds` as soon as a test
    // assigns it, and printed lines and persisted sets collect in the members below.
    Fans make(bool dryRun = false) {
        Fans::Options o;
        o.dryRun = dryRun;
        o.now = [this] {
            return t0 + std::chrono::duration_cast<Fans::TimePoint::duration>(
                            std::chrono::duration<double>(seconds));
        };
        o.print = [this](const std::string& line) { printed.push_back(line); };
        o.persist = [this](const std::set<int>& held) { persisted.push_back(held); };
        return Fans(smc, o);
    }
    FakeSmc smc;
    // The clock's reading when `seconds` is 0. At a thousand hours, an age counted from time zero
    // is far beyond the ten-second limit.
    Fans::TimePoint t0{std::chrono::hours(1000)};
    double seconds = 0;
    std::vector<std::string> printed;
    // One set for each call, in order, so that tests can check intermediate states as well as the
    // last one.
    std::vector<std::set<int>> persisted;
};

TEST_F(FanHelperFans, TargetsAreClampedToTheFansLimits) {
    struct Case {
        double rpm;
        double target;
    } cases[] = {{1500, 1500}, {500, 1200}, {9000, 5800}, {0, 1200}, {-40, 1200}, {5800, 5800}};
    // With limits of 1200 and 5800, the requests 500, 0 and -40 rise to 1200 and 9000 falls to
    // 5800, while 1500 and 5800 pass unchanged.
    for (const Case& c : cases) {
        // The case before left mode 1 and its own target in the map; this puts the starting values
        // back.
        SetUp();
        Fans fans = make();
        fans.handle(stateOf({entry("fixed", c.rpm)}));
        EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                                  {smcFanKey(0, FanField::kTarget), c.target}}))
            << c.rpm;
        EXPECT_EQ(fans.managedFans(), std::set<int>{0});
    }
}

// Limits no target can be clamped to: one that cannot be read, or a minimum above the maximum.
struct Limits {
    std::optional<double> min, max;
};
// One limit missing on either side, then two inverted pairs. A request for 2500 lies between the
// 3000 and 2000 of the third pair, so a check of each limit by itself would not be enough to judge
// it.
const Limits kUnusableLimits[] = {{std::nullopt, 5800}, {1200, std::nullopt}, {3000, 2000}, {6000, 5800}};

// Both keys go first, so an empty optional leaves its key unreadable instead of keeping the value
// from SetUp().
void setLimits(FakeSmc& smc, const Limits& l) {
    smc.values.erase(smcFanKey(0, FanField::kMin));
    smc.values.erase(smcFanKey(0, FanField::kMax));
    if (l.min) smc.values[smcFanKey(0, FanField::kMin)] = *l.min;
    if (l.max) smc.values[smcFanKey(0, FanField::kMax)] = *l.max;
}

std::string describe(const Limits& l) {
    auto text = [](const std::optional<double>& v) { return v ? std::to_string(*v) : "unreadable"; };
    return text(l.min) + " to " + text(l.max);
}

TEST_F(FanHelperFans, UnusableLimitsWriteNothing) {
    for (const Limits& l : kUnusableLimits) {
        for (double rpm : {500.0, 2500.0}) {
            SetUp();
            setLimits(smc, l);
            Fans fans = make();
            fans.handle(stateOf({entry("fixed", rpm)}));
            // The periodic pass applies the stored request again and has to refuse it for the same
            // reason.
            fans.tick();
            EXPECT_TRUE(smc.attempts.empty()) << describe(l) << " at " << rpm;
            EXPECT_TRUE(fans.managedFans().empty());
            EXPECT_TRUE(persisted.empty()); // not even recorded as about to be forced
        }
    }
}

TEST_F(FanHelperFans, SpeedsThatAreNotNumbersAreRefused) {
    Fans fans = make();
    // These are refused and not clamped: clamping plus infinity would otherwise run the fan at its
    // maximum of 5800.
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
        fans.handle(stateOf({entry("fixed", bad)}));
        EXPECT_TRUE(smc.attempts.empty());
        // The entry is stored as automatic with speed 0, so later ticks have no bad number to
        // apply.
        EXPECT_EQ(fans.wantedFans().at(0), (Wanted{"auto", 0}));
    }
    // A taken fan asked to run at a speed that is not a number goes back to the system.
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    fans.handle(stateOf({entry("fixed", NAN)}));
    // Only the mode is written. The stored entry is now automatic, and a fan given back needs no
    // target.
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
    EXPECT_TRUE(fans.managedFans().empty());
}

TEST_F(FanHelperFans, TargetsWithinOneRpmAreNotWrittenAgain) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    // Each speed is compared with the last one written, not the last one asked for. Against 1500,
    // both 1500.5 and 1499.01 are less than 1 away. 1501 is exactly 1 away and is written. Then
    // 1500.2 is only 0.8 from 1501, but 1500 is a full 1 away and is written again.
    struct Step {
        double rpm;
        bool writes;
    } steps[] = {{1500, false}, {1500.5, false}, {1499.01, false},
                 {1501, true},  {1500.2, false}, {1500, true}};
    for (const Step& s : steps) {
        fans.handle(stateOf({entry("fixed", s.rpm)}));
        const auto w = smc.take();
        if (s.writes)
            EXPECT_EQ(w, (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                             {smcFanKey(0, FanField::kTarget), s.rpm}}))
                << s.rpm;
        else
            EXPECT_TRUE(w.empty()) << s.rpm;
    }
    // The tick that follows changes nothing either.
    fans.tick();
    EXPECT_TRUE(smc.take().empty());
}

TEST_F(FanHelperFans, HeatDrivesHeldFansToTheirMaximumAndBack) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    // Above the 90 °C limit, the tick replaces the 1500 asked for by the fan's maximum but keeps
    // the request.
    smc.values[T::kCpuProximity] = 92;
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 5800}}));
    // Just below the limit is enough to end the override. The stored 1500 is written back without
    // a new state message.
    smc.values[T::kCpuProximity] = 89.9;
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 1500}}));
}

TEST_F(FanHelperFans, HeatLeavesFansThatAreNotHeldAlone) {
    // The heat is there before the request, so this fan is automatic throughout and the override
    // has no held fan to act on.
    smc.values[T::kCpuProximity] = 92;
    Fans fans = make();
    fans.handle(stateOf({entry("auto", 0)}));
    fans.tick();
    EXPECT_TRUE(smc.attempts.empty());
}

TEST_F(FanHelperFans, HeatKeepsATakenFanWhoseEntryTurnedAutomaticUntilItCools) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    smc.values[T::kCpuProximity] = 92;
    // Giving the fan back is put off while it is hot. It goes to its maximum instead, and the
    // automatic entry takes effect on the first cool tick.
    fans.handle(stateOf({entry("auto", 0)}));
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 5800}}));
    smc.values[T::kCpuProximity] = 80;
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
    EXPECT_TRUE(fans.managedFans().empty());
}

TEST_F(FanHelperFans, HeatReachesAHeldFanLeftOutOfTheRequest) {
    smc.values.insert(
        {{Keys::kFanCount, 2}, {smcFanKey(1, FanField::kMin), 1000}, {smcFanKey(1, FanField::kMax), 6000}});
    // map::insert keeps a key that already exists, and SetUp() has stored a count of 1, so this
    // assignment is what makes it two fans.
    smc.values[Keys::kFanCount] = 2;
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500), entry("fixed", 2000)}));
    smc.take();
    fans.handle(stateOf({entry("fixed", 1500)})); // fan 1 has no entry now: it stays as it is
    EXPECT_TRUE(smc.take().empty());
    EXPECT_EQ(fans.managedFans(), (std::set<int>{0, 1}));
    smc.values[T::kCpuProximity] = 95;
    fans.tick();
    // Each fan goes to its own maximum. Fan 1 is reached because it is still held, even though the
    // last request has no entry for it.
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 5800},
                                              {smcFanKey(1, FanField::kMode), 1},
                                              {smcFanKey(1, FanField::kTarget), 6000}}));
}

TEST_F(FanHelperFans, HeatReachesAHeldFanWhenTheFanCountFailsToRead) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    // Without the count the helper cannot list the fans, but the set of held fans still names fan
    // 0, and the override works from that.
    smc.values.erase(Keys::kFanCount);
    fans.tick();
    EXPECT_TRUE(smc.take().empty()); // no heat: it keeps its speed
    smc.values[T::kCpuProximity] = 92;
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 5800}}));
    EXPECT_EQ(fans.managedFans(), std::set<int>{0});
}

TEST_F(FanHelperFans, HeatWithUnusableLimitsHandsATakenFanBack) {
    for (const Limits& l : kUnusableLimits) {
        SetUp();
        Fans fans = make();
        fans.handle(stateOf({entry("fixed", 1500)}));
        smc.take();
        // The limits turn bad only after the fan was taken, so it is already forced when the heat
        // comes.
        setLimits(smc, l);
        fans.tick(); // no heat: the fan keeps the target it has
        EXPECT_TRUE(smc.take().empty()) << describe(l);
        smc.values[T::kCpuProximity] = 92;
        fans.tick();
        // There is no usable maximum to drive the fan to, so the system gets it back to do the
        // cooling. No target is written first.
        EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}})) << describe(l);
        EXPECT_TRUE(fans.managedFans().empty());
    }
}

TEST_F(FanHelperFans, HottestReadingIgnoresImpossibleValuesAndFailedReads) {
    struct Case {
        std::map<std::string, double> temps;
        double cpu;
    } cases[] = {
        {{{T::kCpuProximity, 0}, {"Tp05", 61}}, 61},
        {{{T::kCpuProximity, 130}, {T::kCpuDie, 140}, {"TCAD", 70.5}}, 70.5},
        {{{T::kCpuProximity, -5}, {T::cpuCore(1).toStdString(), NAN}}, 0},
        {{}, 0},
        {{{T::kCpuProximity, 129.9}, {T::cpuCore(2).toStdString(), 45}}, 129.9},
    };
    // The result is the highest reading that counts. 129.9 counts and 130 does not, so the second
    // case falls to 70.5. With only -5 and a value that is not a number, or with no readings, the
    // result is 0.
    for (const Case& c : cases) {
        SetUp();
        // SetUp() stores a reading of 50, which would otherwise be the answer in the cases that
        // expect 0.
        smc.values.erase(T::kCpuProximity);
        for (auto& [k, v] : c.temps)
            smc.values[k] = v;
        Fans fans = make();
        EXPECT_DOUBLE_EQ(fans.status().value("cpu").toDouble(), c.cpu);
    }
}

TEST_F(FanHelperFans, SilenceOfMoreThanTenSecondsGivesTheFansBack) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    // Ticks do not renew the request, so its age is counted from the single state message at 0.
    // Exactly 10 seconds is still in time, and 10.001 is not.
    for (double s : {1.0, 5.0, 9.999, 10.0}) {
        seconds = s;
        fans.tick();
        EXPECT_TRUE(smc.take().empty()) << s;
    }
    seconds = 10.001;
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
    EXPECT_TRUE(fans.managedFans().empty());
    // The request is dropped together with the fan; if it stayed, the next tick could take the fan
    // again.
    EXPECT_TRUE(fans.wantedFans().empty());
    seconds = 11;
    fans.tick();
    // The three are the mode and target of the request and the one give-back.
    EXPECT_TRUE(smc.attempts.size() == 3); // nothing more once released
}

TEST_F(FanHelperFans, AStartedHelperIsStaleUntilItsFirstStateMessage) {
    Fans fans = make();
    // Marks fan 0 as held without a write or a request. As no state message has come yet, the
    // first tick gives it back without waiting ten seconds.
    fans.adopt({0});
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
}

TEST_F(FanHelperFans, AutoGivesEveryTakenFanBack) {
    smc.values.insert({{smcFanKey(1, FanField::kMin), 1000}, {smcFanKey(1, FanField::kMax), 6000}});
    smc.values[Keys::kFanCount] = 2;
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500), entry("fixed", 2000)}));
    smc.take();
    const QJsonObject reply = fans.handle({{"cmd", "auto"}});
    auto w = smc.take();
    // The order in which fans are given back is not part of the rule, so it is sorted away before
    // comparing.
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w,
              (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}, {smcFanKey(1, FanField::kMode), 0}}));
    ASSERT_EQ(reply.value("fans").toArray().size(), 2);
    // The reply already describes the fans after the give-back, so a caller need not ask again.
    for (const QJsonValue& f : reply.value("fans").toArray()) {
        EXPECT_FALSE(f.toObject().value("ours").toBool());
        EXPECT_FALSE(f.toObject().value("manual").toBool());
    }
    EXPECT_TRUE(fans.wantedFans().empty());
}

TEST_F(FanHelperFans, ExtraEntriesAreStoredButNeverApplied) {
    // Fan 2 gets usable limits as well, so it is the fan count alone that keeps it from being
    // applied.
    smc.values.insert({{smcFanKey(1, FanField::kMin), 1000},
                       {smcFanKey(1, FanField::kMax), 6000},
                       {smcFanKey(2, FanField::kMin), 1000},
                       {smcFanKey(2, FanField::kMax), 6000}});
    smc.values[Keys::kFanCount] = 2;
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500), entry("fixed", 2000), entry("fixed", 3000)}));
    EXPECT_EQ(fans.wantedFans().size(), 3u);
    for (auto& [key, v] : smc.attempts)
        EXPECT_NE(key.substr(0, 2), "F2");
    EXPECT_EQ(fans.managedFans(), (std::set<int>{0, 1}));
}

TEST_F(FanHelperFans, RequestEntriesAreReadLeniently) {
    Fans fans = make();
    struct Case {
        QJsonValue fans;
        std::map<int, Wanted> wanted;
    } cases[] = {
        {QJsonArray{QJsonObject{{"mode", "fixed"}}}, {{0, {"fixed", 0}}}},
        {QJsonArray{QJsonObject{{"mode", 3}, {"rpm", "fast"}}}, {{0, {"auto", 0}}}},
        {QJsonArray{QJsonObject{{"rpm", 2000}}, QJsonObject{{"mode", "curve"}, {"rpm", 10}}},
         {{0, {"auto", 2000}}, {1, {"curve", 10}}}},
        {QJsonArray{QJsonObject{{"mode", "fixed"}, {"rpm", 1500}}, 7}, {}},
        {QJsonObject{{"0", QJsonObject{{"mode", "fixed"}}}}, {}},
        {QJsonValue(), {}},
    };
    // A missing or non-numeric speed becomes 0, and a mode that is not text becomes "auto", while
    // an unknown name such as "curve" is kept as it is. One element that is not an object empties
    // the whole list, including the valid entry before it.
    for (const Case& c : cases) {
        // The first case really takes fan 0, since a speed of 0 is clamped to 1200; it is given
        // back before the next case.
        fans.releaseAll();
        QJsonObject req{{"cmd", "state"}};
        if (!c.fans.isNull()) req["fans"] = c.fans;
        const QJsonObject reply = fans.handle(req);
        EXPECT_EQ(fans.wantedFans(), c.wanted);
        EXPECT_TRUE(reply.value("ok").toBool());
    }
}

TEST_F(FanHelperFans, RequestsOtherThanStateAndAutoOnlyReport) {
    Fans fans = make();
    // No command, a command that is not text, an unknown one, and a fan list without a command are
    // all answered like "status".
    for (const QJsonObject& req : {QJsonObject{}, QJsonObject{{"cmd", 5}}, QJsonObject{{"cmd", "status"}},
                                   QJsonObject{{"cmd", "reboot"}}, QJsonObject{{"fans", QJsonArray{}}}}) {
        const QJsonObject reply = fans.handle(req);
        EXPECT_EQ(reply.value("ok"), QJsonValue(true));
        EXPECT_EQ(reply.value("version"), QJsonValue(1));
        EXPECT_DOUBLE_EQ(reply.value("cpu").toDouble(), 50);
        const QJsonObject f = reply.value("fans").toArray().at(0).toObject();
        // Whole objects are compared, so a field added to or dropped from the reply fails here
        // too.
        EXPECT_EQ(f, (QJsonObject{{"actual", 2000},
                                  {"min", 1200},
                                  {"max", 5800},
                                  {"target", 2000},
                                  {"manual", false},
                                  {"ours", false}}));
    }
    EXPECT_TRUE(smc.attempts.empty());
}

TEST_F(FanHelperFans, StatusWithoutAFanCountListsNoFans) {
    smc.values.erase(Keys::kFanCount);
    Fans fans = make();
    EXPECT_TRUE(fans.status().value("fans").toArray().isEmpty());
    // With the count unreadable no fan is taken, even though fan 0 has good limits and an entry.
    fans.handle(stateOf({entry("fixed", 1500)}));
    EXPECT_TRUE(smc.attempts.empty());
    // Keys have four characters, so fan numbers stop at the last one-character number.
    smc.values[Keys::kFanCount] = 40;
    // Only fan 0 has keys here, so the list follows the capped count and not which fans can be
    // read.
    EXPECT_EQ(fans.status().value("fans").toArray().size(), Fans::kMaxFans);
}

TEST_F(FanHelperFans, AFailedModeWriteIsNotATakenFanAndIsRetried) {
    smc.failWrites = {smcFanKey(0, FanField::kMode)};
    Fans fans = make();
    QJsonObject reply = fans.handle(stateOf({entry("fixed", 1500)}));
    EXPECT_FALSE(reply.value("fans").toArray().at(0).toObject().value("ours").toBool());
    EXPECT_TRUE(fans.managedFans().empty());
    EXPECT_EQ(smc.attempts,
              (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1}})); // no target for a fan not forced
    smc.failWrites.clear();
    // The wanted entry outlives the failed write, so a tick is enough to try again without a new
    // request.
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 1500}}));
    EXPECT_EQ(fans.managedFans(), std::set<int>{0});
}

TEST_F(FanHelperFans, AFailedTargetWriteIsRetriedOnTheNextTick) {
    smc.failWrites = {smcFanKey(0, FanField::kTarget)};
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    EXPECT_EQ(fans.managedFans(), std::set<int>{0}); // forced, so it must be given back later
    smc.take();
    fans.tick();
    // The mode is written along with the target on each try. Only the mode shows here because
    // take() leaves out refused writes.
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1}}));
    smc.failWrites.clear();
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 1},
                                              {smcFanKey(0, FanField::kTarget), 1500}}));
    fans.tick();
    // Once a target has been accepted, the one-rpm rule applies again and the retries stop.
    EXPECT_TRUE(smc.take().empty());
}

TEST_F(FanHelperFans, AFailedGiveBackKeepsTheFanAndTriesAgain) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    smc.failWrites = {smcFanKey(0, FanField::kMode)};
    fans.handle({{"cmd", "auto"}});
    // A fan whose give-back was refused is still forced, so it stays in the held set; leaving the
    // set would end the retries.
    EXPECT_EQ(fans.managedFans(), std::set<int>{0});
    fans.handle(stateOf({})); // fresh, and no entry for the fan: the give-back still goes on
    smc.failWrites.clear();
    fans.tick();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
    EXPECT_TRUE(fans.managedFans().empty());
    // The record is emptied only after the mode write succeeded. A helper killed before that still
    // leaves a record of the fan.
    EXPECT_EQ(persisted.back(), std::set<int>{});
}

TEST_F(FanHelperFans, TheHeldFansAreRecordedBeforeTheyAreForced) {
    smc.failWrites = {smcFanKey(0, FanField::kMode)};
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    // Recorded before the write, withdrawn once it failed.
    EXPECT_EQ(persisted, (std::vector<std::set<int>>{{0}, {}}));
    smc.failWrites.clear();
    persisted.clear();
    fans.tick();
    fans.handle({{"cmd", "auto"}});
    // The retry records the fan again before forcing it, and the empty set follows after the
    // give-back.
    EXPECT_EQ(persisted, (std::vector<std::set<int>>{{0}, {}}));
}

TEST_F(FanHelperFans, NoFanIsTakenAfterTheShutDownRelease) {
    Fans fans = make();
    fans.handle(stateOf({entry("fixed", 1500)}));
    smc.take();
    fans.shutDown();
    EXPECT_EQ(smc.take(), (std::vector<Write>{{smcFanKey(0, FanField::kMode), 0}}));
    // A state message can still arrive between the release and the end of the process. Taking the
    // fan then would leave it forced with no helper to give it back.
    fans.handle(stateOf({entry("fixed", 1500)}));
    fans.tick();
    EXPECT_TRUE(smc.take().empty());
}

TEST_F(FanHelperFans, DryRunPrintsEachWriteAndTouchesNoFan) {
    Fans fans = make(true);
    fans.handle(stateOf({entry("fixed", 1500)}));
    // A dry run keeps track of held fans as usual, which is why the release has something to print
    // although no key was written.
    fans.releaseAll();
    EXPECT_EQ(printed,
              (std::vector<std::string>{"write F0Md = 1.0", "write F0Tg = 1500.0", "write F0Md = 0.0"}));
    EXPECT_TRUE(smc.attempts.empty());
}

TEST(FanHelperWriteLine, ValuesInShortestFormWithAFraction) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{0, "0.0"},      {1, "1.0"},        {2500, "2500.0"},     {1234.75, "1234.75"},
                 {0.1, "0.1"},    {-3, "-3.0"},      {100000, "100000.0"}, {0.0001, "0.0001"},
                 {1e16, "1e+16"}, {0.00001, "1e-05"}};
    // The text is the shortest that reads back as the same number, and ".0" is added when it has
    // neither a fraction nor an exponent: 2500 becomes 2500.0, but 1e+16 stays as it is. 0.0001 is
    // still written out, while 0.00001 takes the exponent form.
    for (const Case& c : cases)
        EXPECT_EQ(Fans::writeLine(smcFanKey(0, FanField::kTarget), c.v),
                  std::string("write F0Tg = ") + c.text);
}

} // namespace
