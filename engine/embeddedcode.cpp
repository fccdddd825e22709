#include "engine/embeddedcode.h"

#include "engine/globalvalues.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

namespace {

std::u16string_view typeOf(const MarkupTag& tag)
{
    const MarkupAttribute* type = tag.attribute(u"type");
    if (!type) return {};
    std::u16string_view t = TextMatch::trimWhitespace(type->value);
    return t.substr(0, t.find(u';'));
}

} // namespace

void EmbeddedCode::attribute(Kind kind, const MarkupAttribute& a)
{
    if (TextMatch::trimWhitespace(a.value).empty()) return;
    StrStoreW value(std::u16string_view(a.value));
    value.decodeCharacterReferences(nullptr, nullptr, 0);
    pieces_.push_back({kind, std::u16string(value.view()), a.line, a.column});
}

void EmbeddedCode::tag(const MarkupTag& tag)
{
    if (tag.end) return;
    if (tag.name == u"style") {
        std::u16string_view type = typeOf(tag);
        cssStyle_ = type.empty() || TextMatch::equal(TextMatch::trimWhitespace(type), u"text/css", true);
    } else if (tag.name == u"script") {
        std::u16string_view type = TextMatch::trimWhitespace(typeOf(tag));
        if (type.empty() || GlobalValues::mediaTypeTest(25009, type) == 1) scriptKind_ = 1;
        else if (TextMatch::equal(type, u"module", true)) scriptKind_ = 2;
        else scriptKind_ = 0;
    }
    for (const MarkupAttribute& a : tag.attributes) {
        if (a.name == u"style") attribute(Kind::Declarations, a);
        else if (a.name.size() > 2 && a.name.starts_with(u"on")) attribute(Kind::Handler, a);
    }
}

void EmbeddedCode::rawText(const std::u16string& element, std::u16string_view text, int32_t line, int32_t column)
{
    if (element == u"style" && cssStyle_) pieces_.push_back({Kind::StyleSheet, std::u16string(text), line, column});
    if (element == u"script" && scriptKind_ != 0)
        pieces_.push_back({scriptKind_ == 2 ? Kind::Module : Kind::Script, std::u16string(text), line, column});
}
