// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QThread;

namespace amarel {

// One audio thread for the whole process, started on first use and ended when the application
// object goes. Qt's PulseAudio engine binds itself to the thread of the first stream and notices
// a lost server only through that thread's event loop, so that thread must outlive every device.
QThread* sharedAudioThread();

} // namespace amarel
