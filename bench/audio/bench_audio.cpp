// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Costs of the audio paths, each also as a realtime factor: seconds of audio handled per
// second of one core ("x_realtime"). The goal for the whole duplex path is 50 or more.
#include "audio/AudioEngine.h"
#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "audio/testing/AudioEngineProbe.h"
#include "audio/testing/VirtualAudioDevice.h"
#include "platform/testing/VirtualClock.h"
#include "protocol/AudioFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace amarel;

namespace {

// A voiced, syllable-modulated signal: harmonics of a gliding 150 Hz fundamental.
std::vector<float> speech(int count, int rate = 48000) {
    std::vector<float> out(static_cast<size_t>(count));
    // The phase is summed step by step rather than computed from time, so the waveform stays
    // continuous while the fundamental glides between 120 and 180 Hz.
    double phase = 0.0;
    for (int k = 0; k < count; ++k) {
        const double t = double(k) / rate;
        phase += 2.0 * std::numbers::pi * (150.0 + 30.0 * std::sin(8.0 * t)) / rate;
        double v = 0.0;
        // Twelve harmonics at amplitude 1/h give a rich, voice-like tone.
        for (int h = 1; h <= 12; ++h)
            v += std::sin(h * phase) / h;
        // The envelope 0.5 - 0.5 cos(8 pi t) rises from 0 to 1 and back four times a second (every
        // 0.25 s), standing in for syllables; 0.2 keeps the level well below full scale.
        out[size_t(k)] = float(0.2 * (0.5 - 0.5 * std::cos(8.0 * std::numbers::pi * t)) * v);
    }
    return out;
}

void setRealtime(benchmark::State& state, double audioSecondsPerIteration) {
    // kIsRate divides the total by the measured time, so audio seconds per iteration times
    // iterations over time is the realtime factor: 0.02 s per iteration at 100000 iterations in
    // one second gives 2000.
    state.counters["x_realtime"] = benchmark::Counter(
        audioSecondsPerIteration * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Yields null whenever processing is not wanted or the build has no VoiceProcessor::create().
std::unique_ptr<VoiceProcessor> makeProcessor(bool wanted) {
#ifdef AMAREL_HAVE_VOICE_PROCESSOR
    if (wanted)
        return VoiceProcessor::create();
#else
    Q_UNUSED(wanted);
#endif
    return nullptr;
}

// Each packet is 960 samples, 20 ms at 48 kHz, cut from one continuous signal, so the encoder
// carries its state across packets as in a live stream.
QList<QByteArray> opusPackets(int count) {
    auto encoder = OpusEncoder::create(24000);
    const auto pcm = speech(960 * count);
    QList<QByteArray> out;
    for (int k = 0; k < count; ++k)
        out.append(*encoder->encode(pcm.data() + 960 * k));
    return out;
}

void BM_OpusEncode(benchmark::State& state) {
    auto encoder = OpusEncoder::create(24000);
    const auto pcm = speech(960 * 50);
    QByteArray packet;
    // The packet buffer is reused across iterations and reserved once to the largest packet size.
    packet.reserve(OpusEncoder::maxPacketBytes);
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder->encodeInto(pcm.data() + 960 * k, packet));
        // Cycling through 50 different frames, one second of signal, keeps the encoder from seeing
        // the same input every time; each iteration stands for 0.02 s.
        k = (k + 1) % 50;
    }
    setRealtime(state, 0.02);
}
BENCHMARK(BM_OpusEncode);

void BM_OpusDecode(benchmark::State& state) {
    auto decoder = OpusDecoder::create();
    const auto packets = opusPackets(50);
    std::vector<float> pcm(OpusDecoder::maxSamples);
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder->decodeInto(packets[k], pcm.data()));
        k = (k + 1) % 50;
    }
    setRealtime(state, 0.02);
}
BENCHMARK(BM_OpusDecode);

void BM_MuLawEncode(benchmark::State& state) {
    MuLawEncoder encoder;
    // 320 samples at 16 kHz is 20 ms, matching the 0.02 s given to setRealtime.
    const auto pcm = speech(320, 16000);
    QByteArray packet;
    packet.reserve(320);
    for (auto _ : state) {
        encoder.encodeInto(pcm.data(), packet);
        benchmark::DoNotOptimize(packet.data());
    }
    setRealtime(state, 0.02);
}
BENCHMARK(BM_MuLawEncode);

void BM_MuLawDecode(benchmark::State& state) {
    MuLawEncoder encoder;
    const auto pcm = speech(320, 16000);
    const QByteArray packet = *encoder.encode(pcm.data());
    std::vector<float> out(960);
    for (auto _ : state) {
        MuLawDecoder::decodeInto(packet, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    setRealtime(state, 0.02);
}
BENCHMARK(BM_MuLawDecode);

// An engine in duplex on a virtual device: every iteration hands it one 1024-sample block.
struct DuplexRig {
    explicit DuplexRig(bool processing, bool muLaw = false) {
        auto dev = std::make_unique<VirtualAudioDevice>();
        // The raw pointer is taken before ownership moves into the engine and stays valid as long
        // as engine lives.
        device = dev.get();
        engine = std::make_unique<AudioEngine>(std::move(dev), makeProcessor(processing), clock);
        // Summing frame sizes gives the encoded output a use, so
        // benchmark::DoNotOptimize(rig.bytes) keeps the work from being dropped.
        engine->onFrame = [this](QByteArray frame) { bytes += frame.size(); };
        engine->setTransmitting(true);
        engine->setProfile(AudioEngine::Profile::duplex);
        // The mu-law encoder replaces the one chosen for the profile, so setProfile has to come
        // first.
        if (muLaw)
            AudioEngineProbe::useEncoder(*engine, std::make_unique<MuLawEncoder>());
    }
    VirtualClock clock;
    VirtualAudioDevice* device = nullptr;
    std::unique_ptr<AudioEngine> engine;
    qint64 bytes = 0;
};

void BM_CaptureStep(benchmark::State& state) {
    const bool processing = state.range(0) != 0;
    const bool muLaw = state.range(1) != 0;
#ifndef AMAREL_HAVE_VOICE_PROCESSOR
    if (processing) {
        state.SkipWithError("built without VoiceProcessor::create()");
        return;
    }
#endif
    DuplexRig rig(processing, muLaw);
    // 47 blocks of 1024 samples is 48128 samples, about one second at 48 kHz, reused in turn.
    const auto pcm = speech(1024 * 47);
    int k = 0;
    for (auto _ : state) {
        rig.device->feedMicrophone(pcm.data() + 1024 * k, 1024);
        k = (k + 1) % 47;
    }
    benchmark::DoNotOptimize(rig.bytes);
    // One iteration is 1024 / 48000, about 21.3 ms of audio.
    setRealtime(state, 1024.0 / 48000.0);
}
BENCHMARK(BM_CaptureStep)
    ->ArgNames({"processing", "mulaw"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1});

// receive(frame) of one walkie frame (3 Opus packets, 60 ms) and playing it out, with the
// jitter buffer kept above its start threshold as in steady playback.
void BM_ReceiveWalkieFrame(benchmark::State& state) {
    VirtualClock clock;
    auto dev = std::make_unique<VirtualAudioDevice>();
    VirtualAudioDevice* device = dev.get();
    AudioEngine engine(std::move(dev), nullptr, clock);
    engine.setProfile(AudioEngine::Profile::listen);
    const auto packets = opusPackets(48);
    QList<QByteArray> frames;
    // 48 packets make 16 frames of three, frame k carrying sequence number k.
    for (int k = 0; k < 16; ++k)
        frames.append(AudioFrame::pack(1, quint16(k), packets.mid(3 * k, 3)));
    // Two frames go in before timing starts so the jitter buffer is already above its threshold;
    // each iteration then adds one 60 ms frame and renders 2880 samples (60 ms at 48 kHz), keeping
    // the level steady.
    engine.receive(frames[0]);
    engine.receive(frames[1]);
    std::vector<float> out(2880);
    int k = 2;
    for (auto _ : state) {
        engine.receive(frames[k]);
        device->onRender(out.data(), 2880);
        k = (k + 1) % 16;
    }
    setRealtime(state, 0.06);
}
BENCHMARK(BM_ReceiveWalkieFrame);

// The whole duplex path for 60 ms: capture (processing, encoding into a walkie frame), one
// received frame decoded and scheduled, and 60 ms rendered (fed to the echo canceller).
void BM_DuplexPath(benchmark::State& state) {
    const bool processing = state.range(0) != 0;
#ifndef AMAREL_HAVE_VOICE_PROCESSOR
    if (processing) {
        state.SkipWithError("built without VoiceProcessor::create()");
        return;
    }
#endif
    DuplexRig rig(processing);
    // Sixteen 60 ms slices of microphone signal, one per iteration.
    const auto pcm = speech(2880 * 16);
    const auto packets = opusPackets(48);
    QList<QByteArray> frames;
    for (int k = 0; k < 16; ++k)
        frames.append(AudioFrame::pack(1, quint16(k), packets.mid(3 * k, 3)));
    rig.engine->receive(frames[0]);
    rig.engine->receive(frames[1]);
    std::vector<float> out(480);
    int k = 2;
    for (auto _ : state) {
        // The device's 10 ms periods: capture then render, six times.
        for (int p = 0; p < 6; ++p) {
            // The slice for iteration k starts at 2880 * (k % 16), and period p moves 480 samples
            // into it.
            rig.device->feedMicrophone(pcm.data() + 2880 * (k % 16) + 480 * p, 480);
            rig.device->onRender(out.data(), 480);
        }
        // One 60 ms frame received per six 10 ms renders keeps arrival and playback at the same
        // rate.
        rig.engine->receive(frames[k % 16]);
        ++k;
    }
    benchmark::DoNotOptimize(rig.bytes);
    setRealtime(state, 0.06);
}
BENCHMARK(BM_DuplexPath)->ArgName("processing")->Arg(0)->Arg(1);

} // namespace

// Defines main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
