// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTextStream>

namespace amarel {

class AudioDevice;

// "amarel --audio-test": opens the default speaker and microphone, plays a short sweep and
// listens for it, printing "input: NAME", "output: NAME", "buffer-ms: N" (granted), "level: X"
// (microphone RMS while listening) and "round-trip-ms: N" when the sweep comes back through the
// microphone, else "round-trip-ms: none". When the devices cannot be opened it prints
// "error: TEXT" and returns 1; otherwise 0. Runs a local event loop (a QCoreApplication must
// exist) for about a second and a half.
int runAudioSelfTest(QTextStream& out);

// The same on a given device, which is stopped afterwards.
int runAudioSelfTest(AudioDevice& device, QTextStream& out);

} // namespace amarel
