// The document record's file type and the schemes it activates.
#include "documents/fileinfoclass.h"

#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <exception>

namespace {

constexpr uint32_t SyntaxHighlighting = 0x200000;   // prgconfigclass::optionFlags

ParserSchemeList* schemeList()
{
    return prg && prg->runState ? prg->runState->schemes.get() : nullptr;
}

// The scheme the option for files without an extension names, or null.
parserclass* noExtensionScheme()
{
    if (!prg || !prg->editorOptions || prg->editorOptions->noExtensionFileTypeId.isEmpty()) return nullptr;
    // Mode 1 searches by the id text, while the calls with mode 2 search by the file type number.
    return FindParserScheme(schemeList(), 1, 0, prg->editorOptions->noExtensionFileTypeId.getText());
}

void showSchemeErrorOnce(const char16_t* detail)
{
    static bool shown = false;
    if (shown) return;
    // Set before the box opens, so a further scheme error while it is showing returns at once
    // instead of opening a second box.
    shown = true;
    StrStoreW text(u"A problem occurred assigning a color and/or syntax scheme. Are the schemes properly installed? "
                   u"Reinstalling the application may help.");
    if (detail && *detail) {
        text.append(u"\n\nMore info: ");
        text.append(detail);
    }
    TaskMessageBox(mainWindowServices ? mainWindowServices->widget() : nullptr, text.getText(),
                   u"Zorp: Scheme Error", 0x10010, u"Error with scheme.");
}

} // namespace

// The scheme pointer is optional and is null on return unless a scheme was found, so callers may
// test it without initialising it.
int findFileTypeByName(const char16_t* name, parserclass** scheme, int flags)
{
    if (scheme) *scheme = nullptr;
    if (!name || !*name) return fileinfoclass::TypeNotRecognised;
    StrStoreW extension;
    StrStoreW::getFileExtension(extension, name, (flags & 2) ? 14 : 10);
    if (!extension.isEmpty()) {
        parserclass* found = FindParserSchemeForExtension(schemeList(), extension.getText());
        // An unknown extension ends the search here whatever the flags; the option for files
        // without an extension is not tried.
        if (!found) return fileinfoclass::TypeNotRecognised;
        if (scheme) *scheme = found;
        return found->fileType;
    }
    // Without bit 1 the missing extension is reported as such and the caller decides. With it the
    // option's scheme is used, or -1 is returned when the option names none.
    if (!(flags & 1)) return fileinfoclass::TypeNoExtension;
    parserclass* option = noExtensionScheme();
    if (!option) return -1;
    if (scheme) *scheme = option;
    return option->fileType;
}

const char16_t* fileTypeSchemeName(int type)
{
    // The returned text belongs to the scheme, so it must not be freed or kept beyond the scheme's
    // life.
    const parserclass* scheme = FindParserScheme(schemeList(), 2, type, nullptr);
    return scheme ? scheme->description.getText() : nullptr;
}

// The first test that matches wins, so text that passes as both HTML and CSS counts as HTML. -1
// means undecided and lets updateFileType keep its own value.
int fileinfoclass::detectFileTypeFromText() const
{
    FileStoreW store;
    getFirstLines(store, 1);
    if (store.looksLikeHtml()) return TypeHtml;
    if (store.looksLikeCss()) return TypeCss;
    if (store.looksLikeJavaScript()) return TypeJavaScript;
    return -1;
}

// Settles the type first, from browser source, file name, web response or text in that order, then
// finds the scheme for it and refreshes what depends on both.
void fileinfoclass::updateFileType()
{
    if (!editDocument) return;
    applyMaxLineLengthToParse(editDocument.get(), this, 1);
    parserclass* scheme = nullptr;
    if (isBrowserSource()) {
        fileType = TypeHtml;
    } else if (hasFile && !path.isEmpty()) {
        StrStoreW name;
        // In this branch the name is the plain path, as 0x8 acts only on documents without a file.
        getName(name, 0x2 | 0x8);
        fileType = findFileTypeByName(name.getText(), &scheme, 0);
        if (fileType == TypeNoExtension || fileType == TypeNotRecognised) {
            // The lookup above was made without bit 1, so the option is applied here, and for
            // unknown extensions as well as missing ones.
            if (parserclass* option = noExtensionScheme()) {
                scheme = option;
                fileType = option->fileType;
            }
            // A subtype set on the document outranks the type the option gave.
            if (subtype) fileType = subtype;
        }
    } else if (const int type = webFileType(); type > 0) {
        fileType = type;
    } else {
        fileType = TypeNotRecognised;
        if (subtype) {
            fileType = subtype;
        } else {
            // Examining the text is the last resort, reached only when neither the web response
            // nor a subtype gives a type.
            const int detected = detectFileTypeFromText();
            if (detected >= 0) fileType = detected;
        }
    }
    // Only the file branch can have found a scheme by now; the others know just the type number.
    if (!scheme) scheme = FindParserScheme(schemeList(), 2, fileType, nullptr);
    // fileType must be final here, because activateScheme reads it.
    activateScheme(scheme);
    // Without a scheme the editor keeps its previous word separators.
    if (scheme) editDocument->setWordSeparators(scheme->delimiters.view());
    updateOpenedList(0x4 | 0x8);
    updateLineMarks();
    updateTab(0);
    applyMaxLineLengthToParse(editDocument.get(), this, 1);
}

// Needs an editDocument, which updateFileType has checked. A successful activation returns early;
// every other way, including a caught exception, ends at the last line.
void fileinfoclass::activateScheme(const parserclass* scheme)
{
    const bool highlighting = prg && prg->editorOptions && (prg->editorOptions->optionFlags & SyntaxHighlighting);
    if (scheme && highlighting && (scheme->flags & parserclass::SwitchedOn)) {
        try {
            // Plain text gets the default colours with an empty syntax name, so no syntax rules
            // apply to it.
            editDocument->activateSchemes(u"default",
                                          fileType == TypeText ? std::u16string_view() : scheme->shortName.view());
            return;
        } catch (const Exception& e) {
            showSchemeErrorOnce(e.message().c_str());
        } catch (const std::exception& e) {
            showSchemeErrorOnce(fromUtf8(e.what()).c_str());
        }
    }
    // Keeps the current colour scheme and switches only the syntax off, so the document stays
    // usable after a failure.
    editDocument->activateSchemes(editDocument->colourSchemeName(), u"");
}
