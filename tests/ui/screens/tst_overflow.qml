// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import "../shots/Overflow.js" as Overflow

// The screenshot run's check of texts that do not fit their control.
Item {
    id: top

    width: 200
    height: 200

    Component {
        id: textComponent

        Text {
            font.pixelSize: 14
        }
    }

    TestCase {
        name: "Overflow"
        when: windowShown

        function test_fit_data() {
            return [
                { tag: "fits", props: { text: "Hi" }, faults: 0 },
                { tag: "wraps in its box", props: { text: "a long sentence that wraps over lines", width: 80, wrapMode: Text.Wrap }, faults: 0 },
                { tag: "runs past its box", props: { text: "a long sentence on one line", width: 40 }, faults: 1 },
                { tag: "elided", props: { text: "a long sentence on one line", width: 40, elide: Text.ElideRight }, faults: 1 },
                { tag: "cut to one line", props: { text: "a long sentence that wraps over lines", width: 80, wrapMode: Text.Wrap, maximumLineCount: 1 }, faults: 1 },
                { tag: "wrapped text too high for its box", props: { text: "a long sentence that wraps over lines", width: 80, height: 16, wrapMode: Text.Wrap }, faults: 1 },
                { tag: "past the window's edge", props: { text: "Hello there", x: 180 }, faults: 1 },
                { tag: "hidden", props: { text: "a long sentence on one line", width: 40, visible: false }, faults: 0 }
            ];
        }

        function test_fit(data) {
            const text = createTemporaryObject(textComponent, top, data.props);
            verify(text);
            const faults = Overflow.overflowing(top, top);
            compare(faults.length, data.faults, faults.join("; "));
        }
    }
}
