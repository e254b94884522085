#pragma once

#include "audio/MicMode.h"
#include "core/AppMode.h"
#include "core/LinkState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The model's enumerations as QML sees them: QML reaches only capitalised keys, so each one
// is mirrored here with the same values in the same order.
namespace amarel {

namespace AppModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppMode)
enum Value { Walkie = int(AppMode::walkie), Together = int(AppMode::together) };
Q_ENUM_NS(Value)
} // namespace AppModes

namespace LinkStates {
Q_NAMESPACE
QML_NAMED_ELEMENT(LinkState)
enum Value {
    Offline = int(LinkState::offline),
    Connecting = int(LinkState::connecting),
    Waiting = int(LinkState::waiting),
    Connected = int(LinkState::connected),
};
Q_ENUM_NS(Value)
} // namespace LinkStates

namespace MicModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(MicMode)
enum Value {
    WideSpectrum = int(MicMode::wideSpectrum),
    VoiceIsolation = int(MicMode::voiceIsolation),
    Standard = int(MicMode::standard),
};
Q_ENUM_NS(Value)
} // namespace MicModes

} // namespace amarel
