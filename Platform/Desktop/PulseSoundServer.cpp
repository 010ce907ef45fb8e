/*
 * Mirrors a PulseAudio server's sinks, sources, playback streams and defaults, and sends volume,
 * mute and default changes back to it. Library callbacks on the threaded main loop write each
 * answer into one SoundMirror, and callers get copies of it. On connecting, the code subscribes to
 * changes, then asks for the full listings; later events refetch or remove single items. A lost or
 * silent connection empties the mirror and starts a timer that connects again. Writes from other
 * threads run under the loop's lock and are counted until answered, so that flush() and the
 * destructor can wait for them.
 */
#include "Platform/Desktop/PulseSoundServer.h"

#include <QObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <pulse/ext-stream-restore.h>
#include <pulse/pulseaudio.h>
#include <type_traits>

namespace Platform {

namespace {

// Bounds of the wait between connection attempts. It doubles after each failure, so the waits run
// 1, 2, 4, 8, 16 and then 30 seconds for as long as the server stays away.
constexpr pa_usec_t kFirstRetryUsec = 1'000'000;
constexpr pa_usec_t kLongestRetryUsec = 30'000'000;

// Drops a request whose result comes through its own callback. Null means the library could not
// send the request, and is accepted so that callers can wrap the call directly.
void unref(pa_operation* o) {
    if (o) pa_operation_unref(o);
}

// Copies the text entries out of the library's list, which belongs to the callback's argument, so
// the result can outlive the callback. The iteration starts from a null state and ends on a null
// key.
QMap<QString, QString> propertiesOf(const pa_proplist* p) {
    QMap<QString, QString> out;
    void* state = nullptr;
    while (const char* key = pa_proplist_iterate(p, &state))
        // Binary values (icons, cookies) have no text form and nothing here reads them.
        if (const char* value = pa_proplist_gets(p, key))
            out.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return out;
}

// Turns the server's integer levels into fractions of PA_VOLUME_NORM, one per channel: 65536 gives
// 1.0 and 98304 gives 1.5. Levels above 1.0 are kept, not capped.
QVector<double> fractions(const pa_cvolume& v) {
    QVector<double> out;
    for (int i = 0; i < v.channels; ++i)
        out << double(v.values[i]) / PA_VOLUME_NORM;
    return out;
}

ChannelSide sideOf(pa_channel_position_t p) {
    switch (p) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return ChannelSide::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return ChannelSide::Right;
    // Mono, centre, subwoofer and auxiliary positions belong to neither side and land here, as
    // does a position the list above does not name.
    default:
        return ChannelSide::Centre;
    }
}

// Same order and count as the map's channels, so entry i describes the channel whose level is
// entry i of fractions().
QVector<ChannelSide> sidesOf(const pa_channel_map& m) {
    QVector<ChannelSide> out;
    for (int i = 0; i < m.channels; ++i)
        out << sideOf(m.map[i]);
    return out;
}

// The inverse of fractions(): 0.5 becomes 32768. Returns false and leaves the output untouched for
// an empty list or one longer than a pa_cvolume can hold; callers then send nothing.
bool toVolume(const QVector<double>& volumes, pa_cvolume* out) {
    if (volumes.isEmpty() || volumes.size() > PA_CHANNELS_MAX) return false;
    pa_cvolume_init(out);
    out->channels = uint8_t(volumes.size());
    // Rounds to the nearest step, then clamps before the cast to an unsigned type, so that a
    // negative fraction becomes 0 instead of wrapping to a huge level.
    for (int i = 0; i < volumes.size(); ++i)
        out->values[i] =
            pa_volume_t(std::clamp<double>(std::lround(volumes[i] * PA_VOLUME_NORM), 0, PA_VOLUME_MAX));
    return true;
}

// One body serves sinks and sources because both info structures use the same field names. What
// only sources have, the monitor flag, is added in onSource.
template <typename Info> SoundDevice deviceFrom(const Info* i) {
    SoundDevice d;
    d.index = i->index;
    d.name = QString::fromUtf8(i->name);
    d.description = QString::fromUtf8(i->description);
    d.driver = QString::fromUtf8(i->driver);
    // A device without ports has a null active port; the name then keeps its default.
    if (i->active_port) d.activePort = QString::fromUtf8(i->active_port->name);
    d.properties = propertiesOf(i->proplist);
    d.volumes = fractions(i->volume);
    d.sides = sidesOf(i->channel_map);
    d.muted = i->mute;
    d.sampleRate = i->sample_spec.rate;
    return d;
}

SoundStream streamFrom(const pa_sink_input_info* i) {
    SoundStream s;
    s.index = i->index;
    s.sink = i->sink;
    s.corked = i->corked;
    s.properties = propertiesOf(i->proplist);
    // A stream without a volume of its own leaves the list empty, which tells it apart from a
    // stream at level 0.
    if (i->has_volume) s.volumes = fractions(i->volume);
    return s;
}

// Items are matched by the server's index. A known one is replaced in place, so the list keeps its
// order when a device changes; an unknown one goes to the end. Listings and single refetches can
// therefore take the same path without making duplicates.
template <typename T> void upsert(QVector<T>& list, T item) {
    for (T& existing : list)
        if (existing.index == item.index) {
            existing = std::move(item);
            return;
        }
    list << std::move(item);
}

template <typename T> void eraseIndex(QVector<T>& list, quint32 index) {
    list.erase(std::remove_if(list.begin(), list.end(), [index](const T& t) { return t.index == index; }),
               list.end());
}

// The longest flush() waits for outstanding writes, so that a server that stopped answering cannot
// hold up quitting for more than about two seconds.
constexpr pa_usec_t kFlushUsec = 2'000'000;

} // namespace

// Two locks are in play: the loop's lock for the connection, the timers and the write count, and
// `mutex` for the mirror. Where both are held the loop's lock is taken first, and `mutex` is
// released before listeners run; keep that order or the threads can deadlock.
struct PulseSoundServer::Impl {
    Options options;
    pa_threaded_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    // Touched on the loop's thread, or elsewhere only under the loop's lock.
    pa_context* context = nullptr;
    // Null when no attempt is scheduled; scheduleRetry() relies on that to keep a single timer.
    pa_time_event* retry = nullptr;
    pa_time_event* answerDeadline = nullptr; // the bound on the connection's first picture
    pa_usec_t nextRetry = kFirstRetryUsec;
    bool filling = false; // the first listings since connecting are still on their way
    int inFlight = 0;     // writes not yet answered
    // Lives on the owner's thread: refusals are delivered there.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();

    mutable std::mutex mutex; // guards `state` and `settled`
    std::condition_variable settledChanged;
    // Goes from false to true once and stays true through later reconnects. Only the constructor
    // waits on it, and mirror() reports its opposite as `waiting`.
    bool settled = false; // the first connection filled the mirror or failed
    SoundMirror state;
    std::mutex listenersMutex;
    std::vector<std::function<void()>> listeners;

    // Calls the listeners from a copy, with no mutex of this class held, so one may call mirror()
    // or addListener(). They normally run on the loop's thread, where setDefault() and flush()
    // must not be called: both wait for the loop, which cannot go on until the listener returns.
    void notify() {
        std::vector<std::function<void()>> copy;
        {
            std::lock_guard lock(listenersMutex);
            copy = listeners;
        }
        for (auto& l : copy)
            l();
    }

    // Changes the mirror under its mutex and tells nobody. Callers notify afterwards, once the
    // mutex is free, since a listener reading the mirror would otherwise lock it twice.
    template <typename F> void edit(F f) {
        {
            std::lock_guard lock(mutex);
            f(state);
        }
    }

    void connect() {
        // After a loss the dead context is still held, so it is released here before a new one
        // takes its place.
        dropContext();
        pa_proplist* p = pa_proplist_new();
        pa_proplist_sets(p, PA_PROP_APPLICATION_NAME, "Rurodida");
        pa_proplist_sets(p, PA_PROP_APPLICATION_ID, "rurodida");
        context = pa_context_new_with_proplist(api, "Rurodida", p);
        pa_proplist_free(p);
        if (!context) return lost();
        startAnswerDeadline();
        // Set before connecting, so that no state change is missed, not even a failure during the
        // connect call.
        pa_context_set_state_callback(context, &Impl::onState, this);
        const QByteArray server = options.server.toUtf8();
        if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lost();
    }

    void startAnswerDeadline() {
        stopAnswerDeadline();
        timeval tv;
        pa_gettimeofday(&tv);
        // Milliseconds become microseconds: 8000 gives 8,000,000. An option of zero or less is
        // raised to one millisecond.
        pa_timeval_add(&tv, pa_usec_t(std::max(1, options.answerMs)) * 1000);
        answerDeadline = api->time_new(api, &tv, &Impl::onAnswerDeadline, this);
    }
    void stopAnswerDeadline() {
        if (answerDeadline) api->time_free(answerDeadline);
        answerDeadline = nullptr;
    }
    // The connection took its time and gave nothing: a server that hung. Said so, and a fresh
    // connection tried later, as after a lost one.
    static void onAnswerDeadline(pa_mainloop_api* api, pa_time_event* e, const timeval*, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        api->time_free(e);
        self->answerDeadline = nullptr;
        // Dropping the context also cancels its open requests, whose state callbacks then bring
        // the write count down through finished().
        self->dropContext();
        self->filling = false;
        bool changed = false;
        {
            std::lock_guard lock(self->mutex);
            // True only when the picture differs from "settled, silent, not connected", so a
            // server that stays hung through several attempts does not wake the listeners each
            // time.
            changed = !self->settled || !self->state.silent || self->state.connected;
            self->state = SoundMirror{};
            self->state.silent = true;
            self->settled = true;
        }
        self->settledChanged.notify_all();
        pa_threaded_mainloop_signal(self->loop, 0);
        if (changed) self->notify();
        self->scheduleRetry();
    }

    // Leaves `context` null. The callbacks are removed first because disconnecting changes the
    // state to terminated, which would otherwise reach lost() and schedule a retry for a
    // connection given up on purpose.
    void dropContext() {
        if (!context) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    static void onState(pa_context* c, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        // A late callback from a context already replaced must not disturb the current one. The
        // other context callbacks make the same check.
        if (c != self->context) return;
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            self->ready();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->lost();
            break;
        default:
            break;
        }
    }

    void ready() {
        // A working connection starts the back-off over, so the next loss is followed by an
        // attempt after one second.
        nextRetry = kFirstRetryUsec;
        // Subscribing comes before the listings, so a change made while they are on their way
        // still raises an event. The other way round it could fall into the gap and leave the
        // mirror stale.
        pa_context_set_subscribe_callback(context, &Impl::onEvent, this);
        const auto mask =
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                   PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER);
        unref(pa_context_subscribe(context, mask, nullptr, nullptr));
        filling = true;
        unref(pa_context_get_server_info(context, &Impl::onServer, this));
        unref(pa_context_get_sink_info_list(context, &Impl::onSink, this));
        unref(pa_context_get_source_info_list(context, &Impl::onSource, this));
        unref(pa_context_get_sink_input_info_list(context, &Impl::onStream, this));
    }

    // No server, or it went away: nothing is listed until a later attempt gets through.
    void lost() {
        // Remembers whether there was anything to take back. Repeated failures with no server find
        // the mirror already settled and empty, and stay quiet.
        bool had = false;
        {
            std::lock_guard lock(mutex);
            // The first answer, even "no server", ends the waiting the screens show.
            had = !settled || state.connected || state.silent || !state.sinks.isEmpty() ||
                  !state.sources.isEmpty();
            state = SoundMirror{};
            settled = true;
        }
        settledChanged.notify_all();
        filling = false;
        stopAnswerDeadline();
        // A write waiting for its answer must not wait for a server that is gone.
        pa_threaded_mainloop_signal(loop, 0);
        if (had) notify();
        scheduleRetry();
    }

    void scheduleRetry() {
        // One failure can arrive both as a state change and as the connect call's result. The
        // second finds the timer set and changes neither it nor the delay.
        if (retry) return;
        timeval tv;
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, nextRetry);
        retry = api->time_new(api, &tv, &Impl::onRetry, this);
        nextRetry = std::min(nextRetry * 2, kLongestRetryUsec);
    }

    static void onRetry(pa_mainloop_api* api, pa_time_event* e, const timeval*, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        // A timer event is freed by its own callback and the pointer cleared before connect(),
        // which may fail at once and need to schedule the next attempt.
        api->time_free(e);
        self->retry = nullptr;
        self->connect();
    }

    // One piece of the picture arrived. The server answers in order, so the end of the stream
    // listing asked for last on connecting completes the first picture.
    void pieceArrived(bool streamsListed) {
        if (filling) {
            // During the first fill the ends of the server, sink and source answers pass silently,
            // so listeners hear of one complete picture instead of several partial ones.
            if (!streamsListed) return;
            filling = false;
            stopAnswerDeadline();
            {
                std::lock_guard lock(mutex);
                state.connected = true;
                state.silent = false;
                settled = true;
            }
            settledChanged.notify_all();
        }
        notify();
    }

    // The event value packs the kind of object and what happened to it, read out with two masks.
    // New and changed items are both fetched again by index; a removed one has no details left to
    // ask for and is taken out directly.
    static void onEvent(pa_context* c, pa_subscription_event_type_t t, uint32_t index, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        if (c != self->context) return;
        const bool removed = (t & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE;
        switch (t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
        case PA_SUBSCRIPTION_EVENT_SINK:
            if (removed) return self->removed(&SoundMirror::sinks, index);
            unref(pa_context_get_sink_info_by_index(c, index, &Impl::onSink, self));
            break;
        case PA_SUBSCRIPTION_EVENT_SOURCE:
            if (removed) return self->removed(&SoundMirror::sources, index);
            unref(pa_context_get_source_info_by_index(c, index, &Impl::onSource, self));
            break;
        case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
            if (removed) return self->removed(&SoundMirror::streams, index);
            unref(pa_context_get_sink_input_info(c, index, &Impl::onStream, self));
            break;
        case PA_SUBSCRIPTION_EVENT_SERVER:
            unref(pa_context_get_server_info(c, &Impl::onServer, self));
            break;
        default:
            break;
        }
    }

    template <typename T> void removed(QVector<T> SoundMirror::*list, quint32 index) {
        edit([&](SoundMirror& m) { eraseIndex(m.*list, index); });
        notify();
    }

    // Each answer lands in the mirror; the end of a listing (or an item gone before its details
    // came back) tells the listeners.
    template <typename Info, typename T, typename Make>
    void arrived(pa_context* c, const Info* i, int eol, QVector<T> SoundMirror::*list, Make make) {
        // The callback comes once per item with eol 0, then once more with eol nonzero: positive
        // at the end, negative on an error. Three sinks thus make three edits and one call to
        // pieceArrived(). The item type tells whether it was the stream listing that ended.
        if (c != context) return;
        if (eol != 0 || !i) return pieceArrived(std::is_same_v<T, SoundStream>);
        T item = make(i);
        edit([&](SoundMirror& m) { upsert(m.*list, std::move(item)); });
    }

    static void onSink(pa_context* c, const pa_sink_info* i, int eol, void* userdata) {
        static_cast<Impl*>(userdata)->arrived(c, i, eol, &SoundMirror::sinks,
                                              [](const pa_sink_info* s) { return deviceFrom(s); });
    }
    static void onSource(pa_context* c, const pa_source_info* i, int eol, void* userdata) {
        static_cast<Impl*>(userdata)->arrived(c, i, eol, &SoundMirror::sources, [](const pa_source_info* s) {
            SoundDevice d = deviceFrom(s);
            // A source that records what a sink plays names that sink; an invalid index marks a
            // real input.
            d.monitor = s->monitor_of_sink != PA_INVALID_INDEX;
            return d;
        });
    }
    static void onStream(pa_context* c, const pa_sink_input_info* i, int eol, void* userdata) {
        static_cast<Impl*>(userdata)->arrived(c, i, eol, &SoundMirror::streams, streamFrom);
    }
    static void onServer(pa_context* c, const pa_server_info* i, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        if (c != self->context) return;
        if (i)
            self->edit([&](SoundMirror& m) {
                m.defaultSink = QString::fromUtf8(i->default_sink_name);
                m.defaultSource = QString::fromUtf8(i->default_source_name);
            });
        // Server details come in a single callback with no end marker, so this one call counts as
        // the whole piece, also when the details are null.
        self->pieceArrived(false);
    }

    // A write in flight, with what its answer needs; counted until the server answers or the
    // connection drops it.
    struct Pending {
        Impl* self;
        std::function<void(int)> refused; // stream writes: told when the server turns one down
        QByteArray restoreId;             // reads of the server's memory: the entry wanted
    };
    // Counts a write and allocates its record. Each record must be handed to track() exactly once,
    // which sees to it that finished() deletes it; otherwise the count never returns to zero and
    // flush() waits out its limit.
    Pending* pending(Pending p = {}) {
        p.self = this;
        ++inFlight;
        return new Pending(std::move(p));
    }
    void track(pa_operation* o, Pending* p) {
        // The request could not be sent, so no answer will come and the record is closed at once.
        if (!o) return finished(p);
        // The loop's lock is held here, so the answer cannot be handled before this callback is in
        // place. The library keeps its own reference while the request runs, which lets ours go on
        // the next line.
        pa_operation_set_state_callback(o, &Impl::onWriteState, p);
        pa_operation_unref(o);
    }
    void finished(Pending* p) {
        --inFlight;
        delete p;
        pa_threaded_mainloop_signal(loop, 0);
    }
    static void onWriteState(pa_operation* o, void* userdata) {
        auto* p = static_cast<Pending*>(userdata);
        // Done and cancelled both end the write, so a dropped connection frees the record too. The
        // library calls a request's result callback before this one, so the record is still alive
        // there.
        if (pa_operation_get_state(o) != PA_OPERATION_RUNNING) p->self->finished(p);
    }

    // Runs `f` with a usable connection, under the loop's lock; without one the write goes nowhere.
    template <typename F> void withContext(F f) {
        if (!loop) return;
        pa_threaded_mainloop_lock(loop);
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY) f(context);
        pa_threaded_mainloop_unlock(loop);
    }

    static void onStreamWritten(pa_context* c, int success, void* userdata) {
        auto* p = static_cast<Pending*>(userdata);
        if (success || !p->refused) return;
        const int status = pa_context_errno(c);
        // The stream ended before the write reached it: nothing was refused.
        if (status == PA_ERR_NOENTITY) return;
        // Hands the refusal over to the owner's thread. The function is copied because the record
        // is deleted as soon as this request completes, before the queued call runs. Calls still
        // queued when the owner object is destroyed are discarded.
        QMetaObject::invokeMethod(
            p->self->owner.get(), [refused = p->refused, status] { refused(status); }, Qt::QueuedConnection);
    }

    // Called for each entry the server remembers; only the one with the wanted name is acted on.
    // It is written back with its channels at PA_VOLUME_NORM and its other fields as read, without
    // applying it to streams already playing.
    static void onRestoreEntry(pa_context* c, const pa_ext_stream_restore_info* i, int eol, void* userdata) {
        auto* p = static_cast<Pending*>(userdata);
        if (eol != 0 || !i || !i->name || p->restoreId != i->name) return;
        // Without a channel map the entry holds no level to put back.
        if (!pa_channel_map_valid(&i->channel_map)) return;
        pa_ext_stream_restore_info entry = *i;
        pa_cvolume_reset(&entry.volume, i->channel_map.channels);
        // The new write is counted while the read is still open, so the count goes from 1 to 2 and
        // back to 1, never touching 0 in between. A flush() therefore waits for both.
        Impl* self = p->self;
        self->track(pa_ext_stream_restore_write(c, PA_UPDATE_REPLACE, &entry, 1, 0, nullptr, nullptr),
                    self->pending());
    }

    static void onFlushDeadline(pa_mainloop_api* api, pa_time_event* e, const timeval*, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        api->time_free(e);
        // The cleared pointer is what tells the loop in flush() that time is up; the signal wakes
        // it to look.
        self->flushDeadline = nullptr;
        pa_threaded_mainloop_signal(self->loop, 0);
    }
    pa_time_event* flushDeadline = nullptr;

    // Owner's thread, under the loop's lock.
    void flush() {
        // Nothing outstanding, or no connection to bring answers, means there is nothing to wait
        // for.
        if (!context || pa_context_get_state(context) != PA_CONTEXT_READY || inFlight == 0) return;
        timeval tv;
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, kFlushUsec);
        flushDeadline = api->time_new(api, &tv, &Impl::onFlushDeadline, this);
        // Waiting releases the loop's lock so that answers can come in. Other events signal the
        // same loop, so the conditions are checked again after each wake-up.
        while (inFlight > 0 && flushDeadline && context && pa_context_get_state(context) == PA_CONTEXT_READY)
            pa_threaded_mainloop_wait(loop);
        if (flushDeadline) api->time_free(flushDeadline);
        flushDeadline = nullptr;
    }
};

PulseSoundServer::PulseSoundServer() : PulseSoundServer(Options{}) {}

PulseSoundServer::PulseSoundServer(Options options) : d(std::make_unique<Impl>()) {
    d->options = std::move(options);
    d->loop = pa_threaded_mainloop_new();
    if (!d->loop) {
        // With no loop there will be no connection, so the mirror must not claim to be waiting.
        // Later calls find the null loop and do nothing.
        d->settled = true;
        return;
    }
    d->api = pa_threaded_mainloop_get_api(d->loop);
    pa_threaded_mainloop_set_name(d->loop, "rurodida.audio.devices");
    pa_threaded_mainloop_lock(d->loop);
    d->connect();
    pa_threaded_mainloop_unlock(d->loop);
    // Taken only after connect() has returned: a failure there runs lost() on this same thread,
    // which locks this mutex itself.
    std::unique_lock lock(d->mutex);
    if (pa_threaded_mainloop_start(d->loop) < 0) {
        d->settled = true; // nothing will come
        return;
    }
    // Gives up after firstFillMs even if nothing has arrived. The connection then goes on in the
    // background, and listeners are told when the picture is complete.
    d->settledChanged.wait_for(lock, std::chrono::milliseconds(d->options.firstFillMs),
                               [this] { return d->settled; });
}

PulseSoundServer::~PulseSoundServer() {
    if (!d->loop) return;
    pa_threaded_mainloop_lock(d->loop);
    // Writes still on their way (levels set back on quitting) must reach the server first.
    d->flush();
    d->dropContext();
    d->stopAnswerDeadline();
    if (d->retry) d->api->time_free(d->retry);
    d->retry = nullptr;
    // Stopping waits for the loop's thread to end, and that thread needs the lock to get there, so
    // the lock has to be released first.
    pa_threaded_mainloop_unlock(d->loop);
    pa_threaded_mainloop_stop(d->loop);
    pa_threaded_mainloop_free(d->loop);
}

// Takes only the mirror's mutex, not the loop's lock, so a read does not wait for the server.
SoundMirror PulseSoundServer::mirror() const {
    std::lock_guard lock(d->mutex);
    SoundMirror m = d->state;
    m.waiting = !d->settled;
    return m;
}

void PulseSoundServer::addListener(std::function<void()> onChange) {
    std::lock_guard lock(d->listenersMutex);
    d->listeners.push_back(std::move(onChange));
}

void PulseSoundServer::setDeviceVolume(bool sink, quint32 index, const QVector<double>& volumes) {
    pa_cvolume v;
    if (!toVolume(volumes, &v)) return;
    d->withContext([&](pa_context* c) {
        d->track(sink ? pa_context_set_sink_volume_by_index(c, index, &v, nullptr, nullptr)
                      : pa_context_set_source_volume_by_index(c, index, &v, nullptr, nullptr),
                 d->pending());
    });
}

void PulseSoundServer::setDeviceMute(bool sink, quint32 index, bool muted) {
    d->withContext([&](pa_context* c) {
        d->track(sink ? pa_context_set_sink_mute_by_index(c, index, muted, nullptr, nullptr)
                      : pa_context_set_source_mute_by_index(c, index, muted, nullptr, nullptr),
                 d->pending());
    });
}

// Blocks until the server answers, and returns false when there is no usable connection or the
// server declines. Not for the loop's own thread, which would be waiting for itself.
bool PulseSoundServer::setDefault(bool sink, const QString& name) {
    // Lives on this function's stack and is written from the loop's thread, so the function must
    // not return while the request is still running.
    struct Answer {
        pa_threaded_mainloop* loop;
        bool ok = false;
    } answer{d->loop};
    const QByteArray n = name.toUtf8();
    d->withContext([&](pa_context* c) {
        const auto acked = [](pa_context*, int success, void* userdata) {
            auto* a = static_cast<Answer*>(userdata);
            a->ok = success;
            pa_threaded_mainloop_signal(a->loop, 0);
        };
        pa_operation* o = sink ? pa_context_set_default_sink(c, n.constData(), acked, &answer)
                               : pa_context_set_default_source(c, n.constData(), acked, &answer);
        if (!o) return;
        // The answer comes back on the loop's thread; waiting releases the lock meanwhile.
        pa_operation_set_state_callback(
            o,
            [](pa_operation*, void* loop) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
            },
            d->loop);
        while (pa_operation_get_state(o) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(d->loop);
        pa_operation_unref(o);
    });
    // The server confirms the new default before it announces it; the mirror need not wait.
    if (answer.ok) d->edit([&](SoundMirror& m) { (sink ? m.defaultSink : m.defaultSource) = name; });
    return answer.ok;
}

// `refused` runs later on the owner's thread, and only when the server turned the write down.
// Without a connection, or with a list toVolume() rejects, it is not called.
void PulseSoundServer::setStreamVolume(quint32 index, const QVector<double>& volumes,
                                       std::function<void(int status)> refused) {
    pa_cvolume v;
    if (!toVolume(volumes, &v)) return;
    d->withContext([&](pa_context* c) {
        Impl::Pending* p = d->pending({nullptr, std::move(refused), {}});
        d->track(pa_context_set_sink_input_volume(c, index, &v, &Impl::onStreamWritten, p), p);
    });
}

// Only starts the read; the write that resets the level follows from onRestoreEntry. An empty name
// is turned away before anything is asked of the server.
void PulseSoundServer::forgetStreamLevel(const QString& restoreId) {
    if (restoreId.isEmpty()) return;
    d->withContext([&](pa_context* c) {
        Impl::Pending* p = d->pending({nullptr, {}, restoreId.toUtf8()});
        d->track(pa_ext_stream_restore_read(c, &Impl::onRestoreEntry, p), p);
    });
}

void PulseSoundServer::flush() {
    d->withContext([&](pa_context*) { d->flush(); });
}

} // namespace Platform
