#include "audio/AudioLog.h"

namespace amarel {
Q_LOGGING_CATEGORY(lcAudio, "amarel.audio", QtWarningMsg)
}
