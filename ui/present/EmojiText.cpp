// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/EmojiText.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace amarel {
namespace {

// U+FE0F asks for picture presentation. A mayBePicture symbol counts as an emoji only when this
// follows it, and isModifier absorbs it into the emoji before it.
constexpr char32_t kVariationEmoji = 0xFE0F;
// A zero-width joiner binds the picture after it into the same emoji, so a joined sequence is set
// in one span and not split.
constexpr char32_t kJoiner = 0x200D;
// A combining enclosing keycap makes a keycap emoji out of a digit, '#' or '*' before it, with or
// without U+FE0F in between.
constexpr char32_t kKeycap = 0x20E3;

// Symbols below the emoji planes that are pictures even without a variation selector
// (Unicode's Emoji_Presentation property); the others there are text unless followed by
// U+FE0F.
constexpr std::pair<char32_t, char32_t> kPresentedBelowPlane1[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};

// Anything from U+1F000 to U+1FAFF counts as a picture on its own, whatever follows it.
bool inEmojiPlane(char32_t c) {
    return c >= 0x1F000 && c <= 0x1FAFF;
}

// A symbol that becomes a picture when followed by U+FE0F.
bool mayBePicture(char32_t c) {
    // This range is wide on purpose. Its symbols only become pictures when U+FE0F follows, unless
    // presentedAsPicture already lists them.
    return (c >= 0x2000 && c <= 0x2BFF) || c == 0x00A9 || c == 0x00AE || c == 0x3030 ||
           c == 0x303D || c == 0x3297 || c == 0x3299;
}

bool presentedAsPicture(char32_t c) {
    // A linear scan over the table, with both ends of each range inclusive.
    return std::any_of(std::begin(kPresentedBelowPlane1), std::end(kPresentedBelowPlane1),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool isKeycapBase(char32_t c) {
    // A keycap base is a picture only when a keycap mark follows it, so plain digits, '#' and '*'
    // stay text.
    return (c >= '0' && c <= '9') || c == '#' || c == '*';
}

// Marks that belong to the picture before them: variation selector, keycap, skin tones, tags.
bool isModifier(char32_t c) {
    // Skin tones are U+1F3FB to U+1F3FF and tag characters are U+E0020 to E007F. Any number of
    // them in a row stays with the picture.
    return c == kVariationEmoji || c == kKeycap || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// The length of the emoji that starts at `at` (0 when none does): a picture with its marks,
// and whatever joiners bind to it.
qsizetype emojiLength(const QList<uint>& cps, qsizetype at) {
    // Past the end, code() reads 0, which no test matches. Look-ahead beyond the last code point
    // therefore never extends an emoji.
    auto code = [&](qsizetype i) { return i < cps.size() ? char32_t(cps[i]) : char32_t(0); };
    const char32_t first = code(at);
    // For "1" U+FE0F U+20E3, the keycap branch sees U+FE0F and then U+20E3 and accepts it. "1"
    // alone, or "1" U+FE0F, is not a picture.
    const bool picture =
        inEmojiPlane(first) || presentedAsPicture(first) ||
        (mayBePicture(first) && code(at + 1) == kVariationEmoji) ||
        (isKeycapBase(first) &&
         (code(at + 1) == kKeycap || (code(at + 1) == kVariationEmoji && code(at + 2) == kKeycap)));
    if (!picture)
        return 0;
    // After the first code point, each pass of the loop takes all modifiers and then at most one
    // joiner with the picture after it.
    qsizetype end = at + 1;
    for (;;) {
        while (isModifier(code(end)))
            ++end;
        // For U+1F468 U+200D U+1F469, end moves from 1 to 3, and code(3) is 0, so the length is 3.
        // A joiner followed by a non-picture is left out and becomes plain text.
        const char32_t joined = code(end + 1);
        if (code(end) == kJoiner && (inEmojiPlane(joined) || mayBePicture(joined)))
            end += 2;
        else
            break;
    }
    return end - at;
}

// Besides the four HTML specials, this turns '\n' into <br>. Every other character, spaces
// included, is copied; the outer pre-wrap span keeps the spaces.
void appendEscaped(QString& out, const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\n':
            out += QLatin1String("<br>");
            break;
        default:
            out += c;
        }
    }
}

} // namespace

QString emojiRichText(const QString& text, QLatin1StringView emojiFamily) {
    // The text is handled as code points, so a surrogate pair is tested as one character.
    const QList<uint> cps = text.toUcs4();
    QString out;
    out.reserve(text.size() + 64);
    // pre-wrap keeps runs of spaces, which rich text would otherwise collapse.
    out += QLatin1String("<span style=\"white-space:pre-wrap\">");
    // Non-emoji characters collect here and are escaped in one piece just before the next emoji
    // span or the end.
    QString plain;
    for (qsizetype i = 0; i < cps.size();) {
        qsizetype run = 0;
        // Adjacent emoji merge into one run and share one span. For two single-code-point faces in
        // a row, run becomes 2.
        for (qsizetype n; (n = emojiLength(cps, i + run)) > 0;)
            run += n;
        if (run == 0) {
            const char32_t c = cps[i];
            plain += QString::fromUcs4(&c, 1);
            ++i;
            continue;
        }
        appendEscaped(out, plain);
        plain.clear();
        out += QLatin1String("<span style=\"font-family:'") + emojiFamily + QLatin1String("'\">");
        // Emoji runs are copied without escaping. None of the characters appendEscaped rewrites
        // can start a run, be a modifier or follow a joiner.
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + i), run);
        out += QLatin1String("</span>");
        i += run;
    }
    // Flushes whatever plain text follows the last emoji.
    appendEscaped(out, plain);
    out += QLatin1String("</span>");
    return out;
}

} // namespace amarel
