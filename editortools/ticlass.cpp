/*
 * Finishes an item after its fields are read, and gives the texts that menus show for it.
 * applyDefaults() decodes the escapes, then derives the caption from the insert text and the hint
 * from the caption, so the order matters. The display hint is cached on first use, and
 * getMenuHint() builds on it.
 */
#include "editortools/ticlass.h"

#include "foundation/exception.h"

namespace {

void removeAll(std::u16string& text, std::u16string_view characters)
{
    std::erase_if(text, [&](char16_t c) { return characters.find(c) != std::u16string_view::npos; });
}

std::u16string doubled(std::u16string_view text, char16_t c)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t x : text) {
        out += x;
        if (x == c) out += c;
    }
    return out;
}

} // namespace

std::u16string ticlass::decodeEscapes(std::u16string_view text)
{
    if (text.find(u'\\') == std::u16string_view::npos) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is copied here, so the switch below can always read one more
        // character.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case u'\\': out += u'\\'; break;
        case u'b': out += u'\b'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        default:
            out += u'\\';
            out += text[i];
        }
    }
    return out;
}

void ticlass::applyDefaults(bool captionGiven, bool menuGiven)
{
    if (!captionGiven) caption.clear();
    if (!menuGiven) menu = u"[no menu]";
    insertText = decodeEscapes(insertText);
    if (extra) {
        extra->appendEachLine = decodeEscapes(extra->appendEachLine);
        extra->prependEachLine = decodeEscapes(extra->prependEachLine);
    }
    // The hint shows the caption as written; a derived caption has its "&"
    // doubled for the menu only.
    std::u16string shown = caption;
    if (flags & Separator) {
        caption = u"-";
    } else if (caption.empty()) {
        // Insert text "A&B" followed by a tab gives the caption "A&&B" and, if none was given, the
        // hint "A&B".
        shown = insertText;
        removeAll(shown, u"\t\r\b");
        caption = doubled(shown, u'&');
    }
    if (hint.empty() && !(flags & Separator)) {
        hint = shown;
        removeAll(hint, u"|");
    }
    // The hint may have changed, so the cached copy is dropped. Later direct changes to hint are
    // not seen once displayHint() has run.
    displayHint_.reset();
}

const std::u16string& ticlass::displayHint() const
{
    if (!displayHint_) displayHint_ = doubled(hint, u'&');
    return *displayHint_;
}

std::u16string ticlass::getMenuCaption() const
{
    if (!shiftText) return caption;
    return u"\u2022 " + caption;
}

std::u16string ticlass::getMenuHint() const
{
    std::u16string out = displayHint();
    if (!shiftText) return out;
    if (!out.empty()) out += u' ';
    return out + u"(SHIFT prepends \"" + *shiftText + u"\")";
}

const std::u16string& ticlass::GetSubmenuStrStore() const
{
    if (!submenu) throw Exception(u"ticlass::GetSubmenuStrStore(): not available");
    return *submenu;
}
