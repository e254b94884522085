#pragma once

#include <QLoggingCategory>

namespace amarel {
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
}
