// The previous and next versions of a document around major changes (a tool
// that replaces the whole text). The version passed to setRedoMajorChange or
// setUndoMajorChange passes into the record's ownership; the record itself
// leaves the other's ownership, since the caller puts it in the document list
// in the other's place.
#include "documents/fileinfoclass.h"

#include "platform/editdoc/editdocument.h"

#include <functional>
#include <string>

namespace {

constexpr int MaxPreviousVersions = 3;

// A missing document hashes like an empty text, so the two count as equal.
std::size_t textHash(const EditDocument* document)
{
    return std::hash<std::u16string>{}(document ? document->text() : std::u16string());
}

} // namespace

// Makes this record take the source's place: file identity, encoding, sort states and lists are
// copied, and the results are moved unless AssignKeepOwnResults is set. The text itself is not
// copied. The parameter hides the member of the same name, hence this->flags. Returns -2 for a
// null source.
int fileinfoclass::assign(fileinfoclass* source, int flags)
{
    if (!source) return -2;
    subtype = source->subtype;
    sourceAddress = source->sourceAddress;
    diskCodePage = source->diskCodePage;
    diskPreamble = source->diskPreamble;
    copyPath = source->copyPath;
    path = source->path;
    hasFile = source->hasFile;
    fileTime = source->fileTime;
    fileTimeValid = source->fileTimeValid;
    fileType = source->fileType;
    stateBits = source->stateBits;
    this->flags = source->flags;
    longLines = source->longLines;
    configurationOverride = source->configurationOverride;
    linesAtLastRefresh = source->linesAtLastRefresh;
    messageSortState = source->messageSortState;
    linksSortState = source->linksSortState;
    tagCountSortState = source->tagCountSortState;
    codePageToUse = source->codePageToUse;
    preambleToUse = source->preambleToUse;
    resultFlagWord = source->resultFlagWord;
    colour = source->colour;
    messageList = source->messageList;
    tagCountList = source->tagCountList;
    linksList = source->linksList;
    lineList = source->lineList;
    if (editDocument && source->editDocument) {
        editDocument->copySchemesFrom(*source->editDocument);
        editDocument->activateSchemes(source->editDocument->colourSchemeName(),
                                      source->editDocument->syntaxSchemeName());
    }
    // The versions held so far belong to the state being replaced and are destroyed; the source
    // keeps its own.
    previousVersion.reset();
    nextVersion.reset();
    deletePreviewCopy();
    documentList = (flags & AssignNoDocumentList) ? nullptr : source->documentList;
    // This record's own results have to go before its handle is overwritten below, or the old
    // handle would be lost.
    clearResults(1);
    if (!(flags & AssignKeepOwnResults)) {
        resultHandle = source->resultHandle;
        configurationOverride = source->configurationOverride;
        linkCheckStopped = source->linkCheckStopped;
        // The source is cleared last, after its handle and link state have been read.
        source->clearResults(1 | 8);
    }
    return 0;
}

// Makes previous the version before this one and moves the document list over to this record.
int fileinfoclass::setRedoMajorChange(fileinfoclass* previous, const char16_t* name)
{
    // Resetting to the pointer already held would delete the record and keep a dangling pointer.
    if (previous != previousVersion.get()) previousVersion.reset(previous);
    if (previous) {
        documentList = previous->documentList;
        previous->documentList = nullptr;
        // If previous still owned this record as its next version, each would own the other, and
        // destroying previous would delete this one.
        if (previous->nextVersion.get() == this) (void)previous->nextVersion.release();
        // The name moves to the older version: the given one, otherwise this record's own. With
        // neither, previous keeps the name it has.
        if (name) previous->majorChangeName.setString(name);
        else if (!majorChangeName.isEmpty()) previous->majorChangeName = majorChangeName;
    }
    majorChangeName.setString(u"");
    fileinfoclass* third = this;
    // Three steps back lead to the third previous version. In a chain 0-1-2-3-4 starting at this
    // record, 1 to 3 stay and 4 is dropped with everything it owns.
    for (int i = 0; i < MaxPreviousVersions && third; ++i) third = third->previousVersion.get();
    if (third && third->previousVersion) {
        fileinfoclass* fourth = third->previousVersion.get();
        // The fourth must let go of the third first, or its destruction would take along a version
        // that is to be kept.
        if (fourth->nextVersion.get() == third) (void)fourth->nextVersion.release();
        third->previousVersion.reset();
        third->nextVersion.reset();
    }
    return 0;
}

// The counterpart for the next version, with the same guards on ownership; here the chain is not
// shortened, and the name moves only when there is one.
int fileinfoclass::setUndoMajorChange(fileinfoclass* next)
{
    if (next != nextVersion.get()) nextVersion.reset(next);
    if (next) {
        documentList = next->documentList;
        next->documentList = nullptr;
        if (next->previousVersion.get() == this) (void)next->previousVersion.release();
        if (!majorChangeName.isEmpty()) {
            next->majorChangeName = majorChangeName;
            majorChangeName.setString(u"");
        }
    }
    return 0;
}

void fileinfoclass::rememberShownText()
{
    shownTextHash = textHash(editDocument.get());
}

// With a remembered hash the text decides, not the modified flag: typing a character and deleting
// it again counts as unedited. Before the first rememberShownText, the flag is all there is to go
// by.
bool fileinfoclass::editedSinceShown() const
{
    if (!shownTextHash) return editDocument && editDocument->isModified();
    return textHash(editDocument.get()) != *shownTextHash;
}

void fileinfoclass::restoreInPlaceOf(const fileinfoclass& current)
{
    // Has to be worked out before the assignments below make both records agree. If the file was
    // saved or renamed in between, its time or path differs, so the restored text is marked
    // modified even if it was unmodified when set aside.
    const bool sameFile = hasFile == current.hasFile && path.view() == current.path.view() &&
                          fileTimeValid == current.fileTimeValid && fileTime == current.fileTime;
    const bool modified = !sameFile || (editDocument && editDocument->isModified());
    path = current.path;
    hasFile = current.hasFile;
    fileTime = current.fileTime;
    fileTimeValid = current.fileTimeValid;
    if (editDocument) editDocument->setModified(modified);
    rememberShownText();
}
