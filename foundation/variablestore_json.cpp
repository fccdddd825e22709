// JSON text of a value, out and in.

#include "foundation/variablestore.h"

#include "foundation/decimalreading.h"
#include "foundation/numberformat.h"
#include "foundation/strstoreexw.h"

#include <climits>
#include <cmath>

namespace {

void appendJsonString(StrStoreW& dest, const StrStoreW* text)
{
    StrStoreW escaped(text ? text->getText() : u"");
    escaped.escapeJson();
    dest.appendChar(u'"');
    dest.append(escaped);
    dest.appendChar(u'"');
}

void appendJson(StrStoreW& dest, const VariableStore* v)
{
    if (!v) {
        dest.append(u"null");
        return;
    }
    switch (v->type) {
    case VariableStore::TypeString:
        appendJsonString(dest, v->text);
        break;
    case VariableStore::TypeInt:
        dest.append(formatInt(v->payload.intValue).c_str());
        break;
    case VariableStore::TypeDouble:
        // NaN and infinity have no JSON form. Minus zero keeps its point:
        // "-0" would read back as the integer 0.
        if (v->payload.doubleValue == 0 && std::signbit(v->payload.doubleValue)) dest.append(u"-0.0");
        else if (std::isfinite(v->payload.doubleValue)) dest.append(formatGeneral(v->payload.doubleValue, 15).c_str());
        else dest.append(u"null");
        break;
    case VariableStore::TypeArray: {
        const VariableStore::ArrayData* a = v->payload.array;
        if (a->keys) {
            dest.appendChar(u'{');
            for (unsigned i = 0; i < a->keys->getCount(); ++i) {
                const StrStoreExW* key = a->keys->getPointer(i);
                if (!key) continue;
                if (i) dest.appendChar(u',');
                appendJsonString(dest, key);
                dest.appendChar(u':');
                appendJson(dest, a->values->getPointer(key->indexNumber));
            }
            dest.appendChar(u'}');
        } else {
            dest.appendChar(u'[');
            for (unsigned i = 0; i < a->nextIndex; ++i) {
                if (i) dest.appendChar(u',');
                appendJson(dest, a->values->getPointer(i));
            }
            dest.appendChar(u']');
        }
        break;
    }
    default:
        dest.append(u"null");
        break;
    }
}

void skipSpace(const char16_t*& p)
{
    while (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r') ++p;
}

bool isNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

bool matchWord(const char16_t*& p, std::u16string_view word)
{
    for (std::size_t i = 0; i < word.size(); ++i)
        if (p[i] != word[i]) return false;   // stops at the terminator, which never matches
    p += word.size();
    return true;
}

} // namespace

void VariableStore::toJsonText(StrStoreW& dest, bool append) const
{
    if (!append) dest.clear();
    appendJson(dest, this);
}

bool VariableStore::parseJsonText(const char16_t* json, const char16_t** end, bool dropEmptyKeys)
{
    setType(TypeUndefined);
    if (!json) return false;
    const char16_t* p = json;
    if (!parseJson(p, 0, dropEmptyKeys)) return false;
    if (end) *end = p;
    return true;
}

bool VariableStore::parseJson(const char16_t*& p, int depth, bool dropEmptyKeys)
{
    if (depth > MaxJsonDepth) return false;
    setType(TypeUndefined);
    skipSpace(p);
    if (*p == u'"') {
        const char16_t* after = p;
        setType(TypeString);
        if (!textStore().parseJsonString(p, &after)) return false;
        p = after;
        return true;
    }
    if (*p == u'-' || (*p >= u'0' && *p <= u'9')) {
        const char16_t* start = p++;
        bool integer = true;
        for (; isNumberChar(*p); ++p)
            if (*p < u'0' || *p > u'9') integer = false;
        std::u16string token(start, p);
        double d = readDecimalDouble(token.c_str());
        // An integer beyond 32 bits is kept as a double instead of clamped.
        if (integer && d >= INT_MIN && d <= INT_MAX) setInt(StrStoreW::parseInteger(token.c_str(), nullptr));
        else setDouble(d);
        return true;
    }
    if (*p == u'[') {
        ++p;
        setType(TypeArray);
        for (;;) {
            skipSpace(p);
            if (*p == u']') {
                ++p;
                return true;
            }
            ArrayData* a = payload.array;
            auto* element = new VariableStore();
            a->values->replacePointer(element, a->nextIndex);
            ++a->nextIndex;
            if (!element->parseJson(p, depth + 1, dropEmptyKeys)) return false;
            skipSpace(p);
            if (*p == u',') ++p;
            else if (*p != u']') return false;
        }
    }
    if (*p == u'{') {
        ++p;
        setType(TypeArray);
        for (;;) {
            skipSpace(p);
            if (*p == u'}') {
                ++p;
                return true;
            }
            VariableStore key;
            if (!key.parseJson(p, depth + 1, dropEmptyKeys) || key.type != TypeString) return false;
            const bool emptyKey = !key.text || key.text->length == 0;
            if (emptyKey && !dropEmptyKeys) return false;
            skipSpace(p);
            if (*p != u':') return false;
            ++p;
            VariableStore dropped;
            VariableStore* member = &dropped;
            if (!emptyKey) {
                unsigned index = payload.array->getOrAddKeyStore(*key.text);
                member = payload.array->values->getPointer(index);
                if (!member) {
                    member = new VariableStore();
                    payload.array->values->replacePointer(member, index);
                }
            }
            if (!member->parseJson(p, depth + 1, dropEmptyKeys)) return false;
            skipSpace(p);
            if (*p == u',') ++p;
            else if (*p != u'}') return false;
        }
    }
    if (matchWord(p, u"true")) {
        setInt(1);
        return true;
    }
    if (matchWord(p, u"false")) {
        setInt(0);
        return true;
    }
    return matchWord(p, u"null");
}
