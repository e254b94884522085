// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRandomGenerator>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Whether what one side's speaker played holds what the other side's microphone heard: used
// by the talk demo and its test.
namespace amarel::talkcheck {

constexpr int rate = 48000;
constexpr int block = 480; // 10 ms

// A voice that never repeats itself: syllables of random length, pitch and vowel, with short
// pauses between words; peaks near 0.5.
inline std::vector<float> syllables(double seconds, quint32 seed = 1) {
    QRandomGenerator random(seed);
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * random.generateDouble();
    };
    std::vector<float> out(size_t(seconds * rate), 0.0f);
    size_t at = 0;
    double phase = 0.0;
    while (at < out.size()) {
        const int length = int(uniform(0.12, 0.32) * rate);
        const double f0 = uniform(100.0, 220.0);
        const double glide = uniform(-0.3, 0.3);
        const double formant1 = uniform(300.0, 900.0);
        const double formant2 = uniform(1000.0, 2500.0);
        // Harmonic weights from the two formants at the syllable's starting pitch.
        constexpr int harmonics = 20;
        double weight[harmonics + 1] = {};
        for (int h = 1; h <= harmonics; ++h) {
            const double a = (h * f0 - formant1) / 200.0;
            const double b = (h * f0 - formant2) / 300.0;
            weight[h] = (std::exp(-a * a) + 0.5 * std::exp(-b * b) + 0.03) / h;
        }
        for (int k = 0; k < length && at < out.size(); ++k, ++at) {
            const double t = double(k) / length;
            phase += 2.0 * std::numbers::pi * f0 * (1.0 + glide * t) / rate;
            // sin(h x) by the recurrence sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x).
            const double c = 2.0 * std::cos(phase);
            double previous = 0.0, current = std::sin(phase), v = 0.0;
            for (int h = 1; h <= harmonics; ++h) {
                v += weight[h] * current;
                const double next = c * current - previous;
                previous = current;
                current = next;
            }
            out[at] = float(0.35 * std::sin(std::numbers::pi * t) * v);
        }
        // A pause after about one syllable in three.
        if (random.bounded(3) == 0)
            at += size_t(uniform(0.05, 0.25) * rate);
    }
    return out;
}

inline double rms(const float* x, size_t n) {
    double s = 0.0;
    for (size_t k = 0; k < n; ++k)
        s += double(x[k]) * x[k];
    return n ? std::sqrt(s / double(n)) : 0.0;
}

inline std::vector<double> envelope(const std::vector<float>& x) {
    std::vector<double> e(x.size() / block);
    for (size_t k = 0; k < e.size(); ++k)
        e[k] = rms(x.data() + k * block, block);
    return e;
}

// Normalised correlation of a[ai, ai + n) with b[bi, bi + n), means removed when asked.
template <typename A, typename B>
double correlation(const A& a, size_t ai, const B& b, size_t bi, size_t n, bool removeMean) {
    double ma = 0.0, mb = 0.0;
    if (removeMean) {
        for (size_t k = 0; k < n; ++k) {
            ma += a[ai + k];
            mb += b[bi + k];
        }
        ma /= double(n);
        mb /= double(n);
    }
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const double x = a[ai + k] - ma;
        const double y = b[bi + k] - mb;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

struct Result {
    double heardSeconds = 0.0; // 10 ms blocks of the heard signal above a whisper
    double correlation = 0.0;  // of the loudest heard half second with the sent signal
    // Median over the 100 ms pieces of the loudest heard second, each aligned on its own: a
    // dropped or late packet shifts what follows it, which spoils one long window, not this.
    double pieceCorrelation = 0.0;
    double gain = 0.0;       // heard level over sent level there
    double lagSeconds = 0.0; // heard position minus sent position
};

inline Result compare(const std::vector<float>& sent, const std::vector<float>& heard) {
    Result result;
    const std::vector<double> se = envelope(sent);
    const std::vector<double> he = envelope(heard);
    for (double level : he)
        result.heardSeconds += level > 0.01 ? 0.01 : 0.0;
    // The loudest second heard, found in the sent signal by its envelope, then to the sample.
    constexpr size_t window = 100;
    if (he.size() < window || se.size() < window)
        return result;
    size_t loudest = 0;
    double best = -1.0;
    for (size_t k = 0; k + window <= he.size(); k += 10) {
        double sum = 0.0;
        for (size_t j = 0; j < window; ++j)
            sum += he[k + j];
        if (sum > best) {
            best = sum;
            loudest = k;
        }
    }
    size_t coarse = 0;
    double coarseBest = -2.0;
    for (size_t s = 0; s + window <= se.size(); ++s) {
        const double c = correlation(he, loudest, se, s, window, true);
        if (c > coarseBest) {
            coarseBest = c;
            coarse = s;
        }
    }
    constexpr size_t probe = rate / 2;
    const size_t heardAt = loudest * block + rate / 4;
    const qint64 centre = qint64(coarse * block) + rate / 4;
    for (qint64 s = centre - 2 * block; s <= centre + 2 * block; ++s) {
        if (s < 0 || size_t(s) + probe > sent.size() || heardAt + probe > heard.size())
            continue;
        const double c = correlation(heard, heardAt, sent, size_t(s), probe, false);
        if (c > result.correlation) {
            result.correlation = c;
            result.lagSeconds = (double(heardAt) - double(s)) / rate;
            const double sentLevel = rms(sent.data() + s, probe);
            result.gain = sentLevel > 0 ? rms(heard.data() + heardAt, probe) / sentLevel : 0.0;
        }
    }
    constexpr size_t piece = rate / 10;
    constexpr qint64 reach = rate / 50; // a shift of up to 20 ms either way
    std::vector<double> pieces;
    for (size_t p = 0; p < window * block / piece; ++p) {
        const size_t at = loudest * block + p * piece;
        if (at + piece > heard.size() || rms(heard.data() + at, piece) < 0.01)
            continue;
        const qint64 expected = qint64(coarse * block + p * piece);
        double bestPiece = 0.0;
        for (qint64 s = expected - reach; s <= expected + reach; ++s) {
            if (s >= 0 && size_t(s) + piece <= sent.size())
                bestPiece =
                    std::max(bestPiece, correlation(heard, at, sent, size_t(s), piece, false));
        }
        pieces.push_back(bestPiece);
    }
    if (!pieces.empty()) {
        std::nth_element(pieces.begin(), pieces.begin() + pieces.size() / 2, pieces.end());
        result.pieceCorrelation = pieces[pieces.size() / 2];
    }
    return result;
}

} // namespace amarel::talkcheck
