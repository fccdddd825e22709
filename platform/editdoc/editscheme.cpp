/*
 * Reads a scheme file into a lexer name, a default colour and a list of style colours, and makes
 * QScintilla lexers by name. loadFile checks the lexer name against the same table createLexer
 * uses, so a name that loaded can also be made. The collection owns its schemes and hands out
 * plain pointers to them.
 */
#include "foundation/char16.h"
#include "foundation/jknodeclassw.h"
#include "platform/editdoc/editscheme.h"
#include "platform/editdoc/htmllexer.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexerxml.h>

#include <functional>

namespace {

struct LexerEntry {
    const char16_t* name;
    std::function<QsciLexer*(QObject*)> make;
};

const std::vector<LexerEntry>& lexers()
{
    // Built at the first call and kept for the life of the program, so findLexer can return
    // pointers into it.
    static const std::vector<LexerEntry> table = {
        {u"HTML", [](QObject* p) { return new HtmlLexer(p); }},
        {u"CSS", [](QObject* p) { return new QsciLexerCSS(p); }},
        {u"JavaScript", [](QObject* p) { return new QsciLexerJavaScript(p); }},
        {u"XML", [](QObject* p) { return new QsciLexerXML(p); }},
        {u"CPP", [](QObject* p) { return new QsciLexerCPP(p); }},
        {u"Pascal", [](QObject* p) { return new QsciLexerPascal(p); }},
        {u"Perl", [](QObject* p) { return new QsciLexerPerl(p); }},
        {u"Python", [](QObject* p) { return new QsciLexerPython(p); }},
        {u"Lua", [](QObject* p) { return new QsciLexerLua(p); }},
        {u"SQL", [](QObject* p) { return new QsciLexerSQL(p); }},
        {u"TCL", [](QObject* p) { return new QsciLexerTCL(p); }},
    };
    return table;
}

const LexerEntry* findLexer(std::u16string_view name)
{
    // The comparison is exact: "html" finds nothing, although scheme names and the child tags of a
    // file are compared without case.
    for (const LexerEntry& e : lexers())
        if (!name.empty() && name == e.name) return &e;
    return nullptr;
}

// "#rrggbb"; none for anything else.
std::optional<QColor> parseColour(const char16_t* text)
{
    if (!text) return std::nullopt;
    const QColor colour(QString::fromUtf16(text));
    // QColor also accepts names such as "red" and short forms such as "#abc", so the length and
    // the hash sign are tested too; isValid then refuses text like "#12345g".
    if (u16len(text) != 7 || text[0] != u'#' || !colour.isValid()) return std::nullopt;
    return colour;
}

bool isOn(const char16_t* text)
{
    // Exactly "1" counts; a missing attribute, "true" or "10" means off.
    return text && text[0] == u'1' && text[1] == 0;
}

// Reads the colour attribute into the slot; false when present but malformed.
bool readColour(const JkNodeClassW& node, std::u16string_view name, std::optional<QColor>& slot, StrStoreW& reason)
{
    const char16_t* text = node.getAttributeValue(name, JkNodeClassW::SkipTagName);
    // A missing attribute is no error and leaves the slot as it was, which is how a style can go
    // without a colour.
    if (!text) return true;
    slot = parseColour(text);
    if (slot) return true;
    reason.setString(u"the colour \"");
    reason.append(text);
    reason.append(u"\" is not of the form #rrggbb");
    return false;
}

} // namespace

bool isKnownLexer(std::u16string_view name)
{
    return findLexer(name) != nullptr;
}

QsciLexer* createLexer(std::u16string_view name, QObject* parent)
{
    // The lexer belongs to the parent in the usual Qt way; with a null parent the caller has to
    // delete it.
    const LexerEntry* entry = findLexer(name);
    return entry ? entry->make(parent) : nullptr;
}

bool EditScheme::loadFile(const char16_t* path, StrStoreW& reason)
{
    JkNodeClassW root;
    const int read = root.loadNodeTreeFromFile(
        path, JkNodeClassW::FromStart | JkNodeClassW::AsChildren | JkNodeClassW::DropText);
    if (read == JkNodeClassW::FileFailed) {
        reason.setString(u"the file could not be read");
        return false;
    }
    // Any result but the end of the input counts as failure, so a tree read halfway is not used.
    if (read != JkNodeClassW::InputExhausted) {
        reason.setString(u"the file is not well-formed");
        return false;
    }
    // The kind attribute is not looked at: default and style children are both taken, whatever it
    // says.
    const JkNodeClassW* scheme = root.findChildTag(u"scheme", 0);
    if (!scheme) {
        reason.setString(u"the file has no scheme element");
        return false;
    }
    // Cleared so that loading again does not add to the earlier styles. A file refused before this
    // point leaves the old contents in place; one refused later leaves what was read so far, so
    // the fields count only after a true result.
    lexer.clear();
    defaultFore.reset();
    styles.clear();
    if (const char16_t* lexerName = scheme->getAttributeValue(u"lexer", JkNodeClassW::SkipTagName)) {
        if (!isKnownLexer(lexerName)) {
            reason.setString(u"the lexer \"");
            reason.append(lexerName);
            reason.append(u"\" is unknown");
            return false;
        }
        lexer = lexerName;
    }
    for (unsigned i = 0; i < scheme->getChildCount(); ++i) {
        const JkNodeClassW* child = scheme->getChild(i);
        const StrStoreW* tag = child->getTagName();
        if (!tag) continue;
        if (tag->equalsNoCase(u"default")) {
            if (!readColour(*child, u"fore", defaultFore, reason)) return false;
        } else if (tag->equalsNoCase(u"style")) {
            StyleColours style;
            const char16_t* id = child->getAttributeValue(u"id", JkNodeClassW::SkipTagName);
            // At most three digits keeps the number within 0 to 999, so parsing cannot overflow:
            // "12" passes, an empty id or "1000" does not.
            if (!id || !*id || !StrStoreW::isAllDigits(id) || u16len(id) > 3) {
                reason.setString(u"a style has no number");
                return false;
            }
            style.style = StrStoreW::parseInteger(id, nullptr);
            if (!readColour(*child, u"fore", style.fore, reason) || !readColour(*child, u"back", style.back, reason))
                return false;
            style.bold = isOn(child->getAttributeValue(u"bold", JkNodeClassW::SkipTagName));
            style.italic = isOn(child->getAttributeValue(u"italic", JkNodeClassW::SkipTagName));
            // Reached once both colours have been read without error. Two styles with the same id
            // are both kept, in file order.
            styles.push_back(style);
        }
    }
    return true;
}

EditScheme* EditSchemeCollection::add(std::u16string_view name)
{
    // Each scheme has its own allocation, so the returned pointer stays good while the vector
    // grows, until the scheme is removed. Names are not checked for duplicates; find returns the
    // first one added.
    items.push_back(std::make_unique<EditScheme>(name));
    return items.back().get();
}

const EditScheme* EditSchemeCollection::find(std::u16string_view name) const
{
    const StrStoreW wanted(name);
    for (const auto& item : items)
        if (wanted.equalsNoCase(item->name.c_str())) return item.get();
    return nullptr;
}

void EditSchemeCollection::remove(const EditScheme* item)
{
    // Compares addresses, not names, so a pointer from elsewhere removes nothing. The scheme is
    // destroyed here, and pointers to it must no longer be used.
    std::erase_if(items, [item](const std::unique_ptr<EditScheme>& s) { return s.get() == item; });
}
