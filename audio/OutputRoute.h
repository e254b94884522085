// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace amarel {

// The default output as PulseAudio describes it.
struct OutputRoute {
    QByteArray sink;
    QByteArray port;
    int portType = 0;      // pa_device_port_type_t
    QByteArray bus;        // "device.bus": "usb", "bluetooth", "pci"...
    QByteArray formFactor; // "device.form_factor": "headphone", "headset"...
    bool operator==(const OutputRoute&) const = default;
};

} // namespace amarel
