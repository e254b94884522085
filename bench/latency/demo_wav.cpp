// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The talk demo's sound files: "demo_wav speech OUT.wav SECONDS" writes a speech-like voice;
// "demo_wav compare SENT.wav HEARD.wav" says whether the heard file holds the sent voice.
#include "TalkCheck.h"
#include "audio/WavFile.h"

#include <QCoreApplication>
#include <cstdio>

using namespace amarel;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the subcommand.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("speech")) {
        // An unparsable SECONDS reads as 0, which gives an empty voice and is reported as a write
        // failure.
        const auto voice = talkcheck::syllables(args[2].toDouble());
        WavWriter writer(args[1]);
        if (voice.empty() || !writer.open()) {
            std::fprintf(stderr, "demo_wav: cannot write %s\n", qPrintable(args[1]));
            return 1;
        }
        writer.write(voice.data(), int(voice.size()));
        writer.close();
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("compare")) {
        QString error;
        const auto sent = readWavAs48kMono(args[1], &error);
        // The heard file is read only after the sent file succeeds, so `error` holds the first
        // failure.
        const auto heard = sent ? readWavAs48kMono(args[2], &error) : std::nullopt;
        if (!sent || !heard) {
            std::fprintf(stderr, "demo_wav: %s\n", qPrintable(error));
            return 1;
        }
        // Each file is copied into a std::vector<float>, the type compare() takes.
        const auto result = talkcheck::compare(std::vector<float>(sent->begin(), sent->end()),
                                               std::vector<float>(heard->begin(), heard->end()));
        std::printf("heard %.1f s of sound; best match with the sent voice: correlation %.2f, "
                    "%.2f in 100 ms pieces, level %.2f of the sent, %.2f s later in the file\n",
                    result.heardSeconds, result.correlation, result.pieceCorrelation, result.gain,
                    result.lagSeconds);
        // The verdict needs at least 1 s of heard sound, a median 100 ms piece correlation of 0.5
        // or more, and a level within a factor of four of the sent (0.25 < gain < 4). Exit codes:
        // 0 if it holds, 1 if not or on a read error, 2 for bad usage.
        const bool holds = result.heardSeconds >= 1.0 && result.pieceCorrelation >= 0.5 &&
                           result.gain > 0.25 && result.gain < 4.0;
        std::printf("%s\n", holds ? "the heard file holds the sent voice"
                                  : "the heard file does NOT hold the sent voice");
        return holds ? 0 : 1;
    }
    std::fprintf(stderr, "usage: demo_wav speech OUT.wav SECONDS | demo_wav compare SENT.wav "
                         "HEARD.wav\n");
    return 2;
}
