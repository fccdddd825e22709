/*
 * Answers questions about the open document records and their edit documents, and applies updates
 * to them. The list is made on demand inside the run-time state, together with its release
 * callback. Helpers that cover a whole list walk it through one visitor; the others look at a
 * single edit document, an option or a pair of addresses.
 */
#include "documents/documentlist.h"

#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "foundation/charclass.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

namespace {

constexpr uint32_t LinksFromSiteRoot = 0x1;   // Flags2V45

void releaseDocuments(DocumentList* list, bool deleteList)
{
    if (deleteList) delete list;
    else list->clearArray();
}

// Treats a null list as empty and passes over null slots, so a visitor gets a real record each
// time. A visitor cannot end the walk early.
template <typename Visit>
void forEachDocument(const DocumentList* list, Visit visit)
{
    if (!list) return;
    for (unsigned i = 0; i < list->getUsedRange(); ++i)
        if (fileinfoclass* record = list->getPointer(i)) visit(*record);
}

} // namespace

DocumentList* GetDocumentList(volatileclass& state)
{
    if (!state.documents) {
        state.documents = new DocumentList;
        state.releaseDocuments = releaseDocuments;
    }
    return state.documents;
}

std::unique_ptr<EditDocument> createEditDocument()
{
    return std::make_unique<EditDocument>();
}

void releaseEditDocument(std::unique_ptr<EditDocument>& document)
{
    EditDocument* master = mainWindowDocuments.master;
    // release() lets go of the pointer without freeing it, which keeps the shared master document
    // alive.
    if (!document || document.get() == master) {
        document.release();
        return;
    }
    // Both views must leave the document before reset() destroys it, or one would still show a
    // freed document.
    if (mainWindowServices) {
        for (int i = 0; i < 2; ++i) {
            QsciScintilla* view = mainWindowServices->editView(i);
            if (view && document->isAttached(view)) SetViewDocument(view, master);
        }
    }
    document.reset();
}

fileinfoclass* findDocumentByEditDocument(const DocumentList* list, const EditDocument* document, int flags)
{
    fileinfoclass* found = nullptr;
    // The walk runs to the end, so the test on found keeps the first match.
    if (flags & 1)
        forEachDocument(list, [&](fileinfoclass& r) {
            if (!found && r.editDocument.get() == document) found = &r;
        });
    return found;
}

bool allDocumentsUnmodified(const DocumentList* list)
{
    if (!list) return false;
    bool unmodified = true;
    // A record without an edit document counts as unmodified, and an empty list gives true.
    forEachDocument(list, [&](fileinfoclass& r) {
        if (r.editDocument && r.editDocument->isModified()) unmodified = false;
    });
    return unmodified;
}

bool containsNonBlank(std::u16string_view text)
{
    for (char16_t c : text)
        if (!CharClass::isWhitespace(c)) return true;
    return false;
}

bool isDocumentBlank(const EditDocument* document)
{
    if (!document) return true;
    for (int i = 0; i < document->lineCount(); ++i)
        if (containsNonBlank(document->line(i))) return false;
    return true;
}

bool isXhtmlDocument(const EditDocument* document)
{
    if (!document) return false;
    for (int i = 0; i < 2 && i < document->lineCount(); ++i) {
        const std::u16string line = document->line(i);
        if (TextMatch::startsWith(line, u"<!doctype", true) && TextMatch::find(line, u"xhtml", 0, true) >= 0)
            return true;
    }
    return false;
}

int getLineBreakCode(const fileinfoclass*)
{
    // The record plays no part. Without program options the format falls back to LF, so the result
    // is 2.
    const int format = prg && prg->editorOptions ? prg->editorOptions->saveFileFormat : prgconfigclass::SaveLf;
    if (format == prgconfigclass::SaveLf) return 2;
    if (format == prgconfigclass::SaveCr) return 1;
    return 3;
}

void applyMaxLineLengthToParse(EditDocument* document, fileinfoclass*, int flags)
{
    if (document && (flags & 1) && prg && prg->interfaceSettings)
        document->setMaxLineLengthToParse(prg->interfaceSettings->editorMaxLineLengthToParse);
}

int updateAllDocuments(DocumentList* list, int flags)
{
    forEachDocument(list, [&](fileinfoclass& r) {
        if (flags == 0) r.updateFileType();
        // Flag 4 is turned into the helper's flag 1. Flags 6, for example, apply the line length
        // (4) and recompute the marks (2), but leave the file type alone.
        if (flags & (1 | 4)) applyMaxLineLengthToParse(r.editDocument.get(), &r, 1);
        if (flags & 2) r.updateLineMarks();
    });
    return 0;
}

bool startsWithBasePath(const char16_t* base, const char16_t* address, int flags)
{
    if (!(flags & 1)) return false;
    const bool fromRoot = prg && prg->interfaceSettings && (prg->interfaceSettings->flags2V45 & LinksFromSiteRoot);
    StrStoreW folder;
    // For a base path /a/b.htm, "./" gives /a/ and "/" gives the root. An empty folder has to end
    // in false, since every address begins with an empty string.
    if (PathProcessorW::resolveRelativeUrl(folder, base, fromRoot ? u"/" : u"./",
                                           PathProcessorW::UrlMode | PathProcessorW::BaseIsDocument) != 0 ||
        folder.isEmpty())
        return false;
    return TextMatch::startsWith(TextMatch::view(address), folder.view(), true);
}

void clearMajorChangeSnapshots(DocumentList* list)
{
    forEachDocument(list, [](fileinfoclass& r) {
        r.previousVersion.reset();
        r.nextVersion.reset();
    });
}
