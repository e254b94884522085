// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Amarel.Widget

// Both microphone modes; the partner's only once reported.
RowLayout {
    id: root

    required property CardModel model

    spacing: 8

    MicLabel {
        objectName: "myMic"
        title: root.model.myMicTitle
        symbol: root.model.myMicSymbol
    }
    Item {
        Layout.fillWidth: true
    }
    MicLabel {
        objectName: "partnerMic"
        visible: root.model.partnerMicTitle !== ""
        title: root.model.partnerMicTitle
        symbol: root.model.partnerMicSymbol
    }
}
