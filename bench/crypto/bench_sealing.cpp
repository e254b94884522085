// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What encryption costs per walkie frame and per 30 s voice note, against packing the same
// frame in the clear (the baseline of the same run). Goal: under 5 us per frame for sealing
// plus opening. Run on a release build: cmake --preset release && cmake --build --preset
// release --target bench_sealing.
#include "crypto/Identity.h"
#include "crypto/Sealing.h"
#include "protocol/AudioFrame.h"

#include <benchmark/benchmark.h>

using namespace amarel;
using namespace amarel::e2e;

namespace {

// 20 ms of Opus at 24 kbit/s is about 60 bytes; a walkie frame holds three.
QList<QByteArray> packets(int count) {
    QList<QByteArray> out;
    for (int k = 0; k < count; ++k)
        out.append(QByteArray(60, char('a' + k % 26)));
    return out;
}

struct Keys {
    Identity a = Identity::generate();
    Identity b = Identity::generate();
    SessionKeys sending = *SessionKeys::agree(a, b.publicKey(), true);
    SessionKeys receiving = *SessionKeys::agree(b, a.publicKey(), false);
};

Msg voiceNote(int seconds) {
    Msg note(MsgType::voice);
    note.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000001");
    note.store = true;
    note.ts = 1700000000.5;
    note.dur = seconds;
    note.data = QString::fromLatin1(AudioFrame::pack(1, 0, packets(seconds * 50)).toBase64());
    return note;
}

void BM_PackWalkieFrameClear(benchmark::State& state) {
    const QList<QByteArray> p = packets(3);
    quint16 seq = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AudioFrame::pack(1, seq++, p));
}
BENCHMARK(BM_PackWalkieFrameClear);

void BM_SealWalkieFrame(benchmark::State& state) {
    const Keys keys;
    const QByteArray frame = AudioFrame::pack(1, 7, packets(3));
    for (auto _ : state)
        benchmark::DoNotOptimize(sealFrame(keys.sending, frame));
}
BENCHMARK(BM_SealWalkieFrame);

void BM_OpenWalkieFrame(benchmark::State& state) {
    const Keys keys;
    const QByteArray sealed = sealFrame(keys.sending, AudioFrame::pack(1, 7, packets(3)));
    for (auto _ : state)
        benchmark::DoNotOptimize(openFrame(keys.receiving, sealed));
}
BENCHMARK(BM_OpenWalkieFrame);

void BM_SealAndOpenWalkieFrame(benchmark::State& state) {
    const Keys keys;
    const QByteArray frame = AudioFrame::pack(1, 7, packets(3));
    for (auto _ : state)
        benchmark::DoNotOptimize(openFrame(keys.receiving, sealFrame(keys.sending, frame)));
}
BENCHMARK(BM_SealAndOpenWalkieFrame);

void BM_EncodeVoiceNoteClear(benchmark::State& state) {
    const Msg note = voiceNote(30);
    for (auto _ : state)
        benchmark::DoNotOptimize(note.encode());
}
BENCHMARK(BM_EncodeVoiceNoteClear)->Unit(benchmark::kMicrosecond);

void BM_SealVoiceNote30s(benchmark::State& state) {
    const Keys keys;
    const Msg note = voiceNote(30);
    for (auto _ : state)
        benchmark::DoNotOptimize(sealMessage(keys.sending, note).encode());
}
BENCHMARK(BM_SealVoiceNote30s)->Unit(benchmark::kMicrosecond);

void BM_OpenVoiceNote30s(benchmark::State& state) {
    const Keys keys;
    const QByteArray wire = sealMessage(keys.sending, voiceNote(30)).encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(openMessage(keys.receiving, *Msg::decode(wire)));
}
BENCHMARK(BM_OpenVoiceNote30s)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
