// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

.pragma library

// The texts under `root` (pass the window's content item to take in the popups, which live
// in its overlay) that do not fit their control: elided,
// cut to fewer lines, running past their own box, or past the edges of `frame`. Returns
// "<text>: <reason>" lines; the screenshot run fails on any, so the longest language shows
// where a label needs room.
function overflowing(root, frame) {
    const faults = [];
    const seen = new Set();

    function shown(item) {
        return item.visible && item.opacity > 0.01 && item.width > 0 && item.height > 0;
    }
    // A scrolling or clipping ancestor lets its content reach past the frame on purpose.
    function clippedAbove(item) {
        for (let it = item.parent; it && it !== frame; it = it.parent)
            if (it.clip)
                return true;
        return false;
    }
    function check(text) {
        if (seen.has(text) || text.text === "")
            return;
        seen.add(text);
        const label = text.text.length > 40 ? text.text.slice(0, 40) + "…" : text.text;
        if (text.truncated)
            faults.push(label + ": elided or cut to " + text.lineCount + " lines");
        else if (text.wrapMode === 0 && text.implicitWidth > text.width + 1)
            faults.push(label + ": " + Math.round(text.implicitWidth) + " px in a box of " + Math.round(text.width));
        else if (text.contentHeight > text.height + 1)
            faults.push(label + ": " + Math.round(text.contentHeight) + " px high in a box of " + Math.round(text.height));
        if (clippedAbove(text))
            return;
        const left = text.mapToItem(frame, 0, 0).x;
        if (left < -1 || left + text.width > frame.width + 1)
            faults.push(label + ": reaches past the window's edge");
    }
    function visit(item) {
        if (!shown(item))
            return;
        // Text and Label: the only items with both of these.
        if (item.truncated !== undefined && item.elide !== undefined)
            check(item);
        for (let i = 0; i < item.children.length; ++i)
            visit(item.children[i]);
    }
    visit(root);
    return faults;
}
