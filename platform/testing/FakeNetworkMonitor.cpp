#include "platform/testing/FakeNetworkMonitor.h"

namespace amarel {

void FakeNetworkMonitor::trigger() {
    if (onPathSatisfied)
        onPathSatisfied();
}

} // namespace amarel
