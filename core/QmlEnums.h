// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The microphone modes live with the audio engine, which has no QML: QML reaches them here.
namespace amarel::MicModesForQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(amarel::MicModes)
QML_NAMED_ELEMENT(MicMode)
} // namespace amarel::MicModesForQml
