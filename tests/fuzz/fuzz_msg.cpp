// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/Msg.h"

#include <cstdint>
#include <cstdlib>

// Whatever decodes must encode to JSON that decodes to the same record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto msg = amarel::Msg::decode(QByteArrayView(data, qsizetype(size)));
    if (msg) {
        const auto again = amarel::Msg::decode(msg->encode());
        if (!again || !(*again == *msg))
            std::abort();
    }
    return 0;
}
