// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Ten seconds of duplex talk with the device callbacks on their own thread, counted there:
// handing frames, levels and playback completions to the main thread costs the audio
// thread no allocation and no wait for a lock.
#include "audio/OpusCodec.h"
#include "protocol/AudioFrame.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/audio/EngineRig.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

using namespace amarel;
using namespace amarel::testsignals;
using Profile = AudioEngine::Profile;

namespace {

// Only the thread that sets this counts.
thread_local bool counting = false;
std::atomic<long> allocations{0};
std::atomic<long> lockCalls{0};
std::atomic<long> lockWaits{0};

void countAllocation() {
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    countAllocation();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    countAllocation();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every malloc is seen too (QByteArray does not use new).
void mallocHook(const volatile void*, std::size_t) {
    countAllocation();
}
void freeHook(const volatile void*) {}
#endif

} // namespace

// Every form of the global operator new and its deletes, so that new and delete stay paired.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// Every blocking lock of a mutex; a wait is one that found the mutex held.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static std::atomic<Lock> real{nullptr};
    Lock next = real.load(std::memory_order_acquire);
    if (!next) {
        next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        real.store(next, std::memory_order_release);
    }
    if (counting) {
        lockCalls.fetch_add(1, std::memory_order_relaxed);
        if (pthread_mutex_trylock(mutex) == 0)
            return 0;
        lockWaits.fetch_add(1, std::memory_order_relaxed);
    }
    return next(mutex);
}

class TestRealtime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#if defined(__SANITIZE_ADDRESS__)
        QVERIFY(__sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook));
#endif
        // The counters see what they count: new, a byte array, a lock held elsewhere.
        std::mutex mutex;
        std::atomic<bool> held{false};
        std::thread holder([&] {
            std::lock_guard guard(mutex);
            held = true;
            // Held until the main thread has found it held.
            while (lockWaits.load() == 0)
                std::this_thread::yield();
        });
        while (!held.load())
            std::this_thread::yield();
        counting = true;
        delete new int(1);
        const long news = allocations.exchange(0);
        const QByteArray bytes(100, 'x');
        const long mallocs = allocations.exchange(0);
        mutex.lock();
        counting = false;
        mutex.unlock();
        holder.join();
        QVERIFY(news >= 1);
        QVERIFY(mallocs >= 1);
        QCOMPARE(lockWaits.load(), 1L);
        allocations = 0;
        lockCalls = 0;
        lockWaits = 0;
    }
    void duplexTalkNeitherAllocatesNorWaits();
};

void TestRealtime::duplexTalkNeitherAllocatesNorWaits() {
    VirtualClock clock;
    auto owned = std::make_unique<VirtualAudioDevice>();
    VirtualAudioDevice* device = owned.get();
    AudioEngine engine(std::move(owned), nullptr, clock);

    const std::thread::id mainThread = std::this_thread::get_id();
    bool offMain = false;
    QList<quint16> seqs;
    int levels = 0;
    int silentLevels = 0;
    engine.onFrame = [&](QByteArray frame) {
        offMain |= std::this_thread::get_id() != mainThread;
        seqs.append(quint16((quint8(frame[2]) << 8) | quint8(frame[3])));
    };
    engine.onLocalLevel = [&](float) {
        offMain |= std::this_thread::get_id() != mainThread;
        ++levels;
    };
    engine.onRemoteLevel = [&](float level) {
        offMain |= std::this_thread::get_id() != mainThread;
        silentLevels += level == 0.0f;
    };
    engine.setTransmitting(true);
    engine.setProfile(Profile::duplex);

    // The partner's walkie frames: three Opus packets, 60 ms.
    auto encoder = OpusEncoder::create(24000);
    const auto tone = sine(960 * 3, 300.0, 0.2);
    QList<QByteArray> packets;
    for (int k = 0; k < 3; ++k)
        packets.append(*encoder->encode(tone.data() + 960 * k));
    const QByteArray frame = AudioFrame::pack(1, 0, packets);

    constexpr int period = 480;   // 10 ms
    constexpr int periods = 1000; // 10 s
    std::atomic<int> played{0};
    std::atomic<qint64> scheduled{0};
    std::atomic<int> audible{0};
    std::atomic<bool> go{false};
    std::thread audio([&] {
        const auto voice = speechLike(period * 100);
        std::vector<float> out(period);
        while (!go.load())
            std::this_thread::yield();
        counting = true;
        for (int p = 0; p < periods; ++p) {
            // Paced by the partner's audio: a period starts once it is queued.
            while (scheduled.load(std::memory_order_acquire) < qint64(p + 1) * period + 2880)
                std::this_thread::yield();
            device->feedMicrophone(voice.data() + period * (p % 100), period);
            device->onRender(out.data(), period);
            audible += std::any_of(out.begin(), out.end(), [](float x) { return x != 0.0f; });
            played.store(p + 1, std::memory_order_release);
        }
        counting = false;
    });

    go = true;
    int received = 0;
    // The main thread keeps the partner's audio 0.2 s ahead of what was played and takes
    // what the audio thread hands over, as the event loop of the program does.
    while (played.load(std::memory_order_acquire) < periods) {
        if (scheduled.load() < qint64(played.load()) * period + 9600) {
            engine.receive(frame);
            scheduled += 2880;
            ++received;
        }
        QCoreApplication::processEvents();
    }
    audio.join();
    QTRY_COMPARE(levels, periods * period / AudioEngine::captureBlock / 3);

    QCOMPARE(allocations.load(), 0L);
    QCOMPARE(lockWaits.load(), 0L);
    QVERIFY(!offMain);
    // Nothing handed over was lost: every frame arrived, in order.
    QCOMPARE(seqs.size(), periods * period / 960 / 3);
    for (qsizetype k = 0; k < seqs.size(); ++k)
        QCOMPARE(seqs[k], quint16(k));
    QVERIFY(received >= periods * period / 2880);
    QVERIFY(audible.load() > periods * 9 / 10);
    // Played-back completions reached the main thread too: the queue's books balance.
    engine.flush();
    for (int k = 0; k < 100 && AudioEngineProbe::queuedFrames(engine) > 0; ++k)
        device->pullSpeaker(4800);
    QCOMPARE(AudioEngineProbe::queuedFrames(engine), 0);
    QVERIFY(silentLevels >= 1);
    qInfo("audio thread: %ld blocking locks, %ld waits, %ld allocations", lockCalls.load(),
          lockWaits.load(), allocations.load());
}

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
