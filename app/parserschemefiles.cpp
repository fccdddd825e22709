// Loading the scheme files of the scheme list into an edit document.
#include "app/parserclass.h"

#include "app/taskmessagebox.h"
#include "platform/editdoc/editdocument.h"

// A scheme without a file gives 1 rather than a negative code, so LoadParserSchemes passes over it
// and goes on.
int LoadParserSchemeFile(EditDocument* document, parserclass* scheme)
{
    if (!document || !scheme) return -1;
    if (scheme->schemeFilePath.isEmpty()) return 1;
    const bool colour = scheme->isColourScheme();
    EditSchemeCollection& collection = colour ? document->colourSchemes() : document->syntaxSchemes();
    EditScheme* item = collection.add(scheme->shortName.view());
    if (!item) return -2;
    StrStoreW reason;
    if (!item->loadFile(scheme->schemeFilePath.getText(), reason)) {
        // The item joined the collection before its file was read, so a failed load has to take it
        // out again; otherwise a scheme that never loaded would stay there under the short name.
        collection.remove(item);
        ShowSchemeLoadError(scheme, colour ? 2 : 3, &reason);
        return -3;
    }
    return 0;
}

// A null document makes the first record return -1, so the result is then -2 for a list with
// records and 0 for an empty one.
int LoadParserSchemes(ParserSchemeList* list, EditDocument* document)
{
    if (!list) return -1;
    for (unsigned i = 0; i < list->getCount(); ++i)
        if (LoadParserSchemeFile(document, list->getPointer(i)) < 0) return -2;
    return 0;
}

// With kind 2 and the description HTML the text reads "Could not load the editor parser color
// scheme for HTML."; without a description it ends after "scheme".
void ShowSchemeLoadError(const parserclass* scheme, int kind, const StrStoreW* reason)
{
    if (!scheme || (kind != 2 && kind != 3)) return;
    StrStoreW text(u"Could not load the editor parser ");
    text.append(kind == 2 ? u"color" : u"syntax");
    text.append(u" scheme");
    if (!scheme->description.isEmpty()) {
        text.append(u" for ");
        text.append(scheme->description);
    }
    text.append(u".");
    JkTDInfo info;
    StrStoreW footer(u"File: ");
    footer.append(scheme->schemeFilePath);
    info.setFooterInfo(footer.getText());
    if (reason && !reason->isEmpty()) {
        StrStoreW more(u"Reason: ");
        more.append(*reason);
        more.append(u".");
        info.setExpandedText(more.getText());
    }
    TaskMessageBox(nullptr, text.getText(), u"Zorp: Could Not Load Scheme", 0x10010, u"Can't load scheme.", &info);
}
