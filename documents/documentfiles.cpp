// The document record and its file: loading, saving (the document, a copy, the
// browser-preview copy), code pages, the file's time and reloading.
#include "documents/fileinfoclass.h"

#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/saveerror.h"
#include "app/volatileclass.h"
#include "documents/enginejobs.h"
#include "documents/flashlineclass.h"
#include "documents/viewplacekeeper.h"
#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/filestorew.h"
#include "foundation/leftoversavefiles.h"
#include "foundation/pathjoin.h"
#include "foundation/safefilewrite.h"
#include "foundation/textmatch.h"
#include "foundation_qt/paintingwait.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Applies only when getFirstLines is called with bit 1 of its flags.
constexpr int FirstLinesCount = 25;
// Files from this size on are read on a worker thread.
constexpr off_t PaintWhileReadingSize = 1 << 20;
// Names a preview copy tries when others keep taking the free one.
constexpr int PreviewCopyTries = 100;
// Interface Flags5: browser path mapping on; internal links not mapped.
constexpr uint32_t MapPreviewLinks = 0x400;
// Mapping needs the first bit set and this one clear: 0x400 maps the preview's links, 0xC00 does
// not.
constexpr uint32_t KeepInternalLinks = 0x800;

std::u16string errnoText(int err)
{
    return fromUtf8(std::strerror(err));
}

// The byte-order mark the bytes begin with for the code page, if any.
bool beginsWithMark(const unsigned char* head, std::size_t n, int codePage)
{
    // The length tests keep a very short file from matching on the zeros that fill the rest of the
    // head.
    switch (codePage) {
    case CodePage::Utf8: return n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    case CodePage::Utf16LE: return n >= 2 && head[0] == 0xFF && head[1] == 0xFE;
    case CodePage::Utf16BE: return n >= 2 && head[0] == 0xFE && head[1] == 0xFF;
    default: return false;
    }
}

// The line break of the editor option Save File Format.
EditDocument::LineBreak saveLineBreak()
{
    // Without a program object or editor options the break is LF; any setting other than LF and CR
    // gives CRLF.
    switch (prg && prg->editorOptions ? prg->editorOptions->saveFileFormat : prgconfigclass::SaveLf) {
    case prgconfigclass::SaveLf: return EditDocument::Lf;
    case prgconfigclass::SaveCr: return EditDocument::Cr;
    default: return EditDocument::CrLf;
    }
}

bool readStamp(const char16_t* fileName, FileStamp& stamp, int& err)
{
    // stat follows links, so the stamp is that of the file behind a link. Nanoseconds and size are
    // kept so that two writes within one second can still be told apart.
    struct stat info {};
    if (::stat(toUtf8(TextMatch::view(fileName)).c_str(), &info) != 0) {
        err = errno;
        return false;
    }
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    stamp.size = static_cast<uint64_t>(info.st_size);
    return true;
}

// The bytes of a save, in the buffer the encoder wrote.
struct EncodedText {
    // Freed with free, because open_memstream allocates its buffer with malloc.
    std::unique_ptr<char, void (*)(void*)> data{nullptr, std::free};
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

// Encodes the document with its line break between lines; false with the
// reason in the error.
bool encodeForSave(const EditDocument& document, EncodedText& out, int codePage, bool preamble, StrStoreW& error)
{
    FileStoreW store;
    for (int i = 0; i < document.lineCount(); ++i)
        store.lines.addPointer(new StrStoreW(std::u16string_view(document.line(i))));
    char* buffer = nullptr;
    std::FILE* memory = ::open_memstream(&buffer, &out.size);
    if (!memory) {
        error.setString(errnoText(errno).c_str());
        return false;
    }
    const int written =
        store.writeFileEx(memory, codePage, preamble, document.lineBreakText(),
                          FileStoreW::NoEndAfterLastLine | FileStoreW::RefuseUnencodable);
    // The buffer pointer and the size are only final once the stream is closed, so the buffer is
    // taken over after this. It is then freed on the error returns too.
    std::fclose(memory);
    out.data.reset(buffer);
    // Code page 0 stands for the system's ANSI page; the messages name the actual number.
    const int named = codePage == 0 ? CodePage::ansi() : codePage;
    if (written == FileStoreW::Unencodable) {
        error.setString(u"Can't save in code page ");
        error.append(fromUtf8(std::to_string(named)).c_str());
        error.append(u": ");
        error.append(store.error().getErrorText());
        return false;
    }
    if (written < 0) {
        error.setString(u"The text can't be written in code page ");
        error.append(fromUtf8(std::to_string(named)).c_str());
        error.append(u".");
        return false;
    }
    return true;
}

} // namespace

// Answers 0 when loaded, -2 without a document, -3 when the file does not exist and -1 for any
// other failure. The document is changed only after the whole text was read and decoded, so a
// failed read leaves the old text in place.
int loadTextFile(const char16_t* fileName, EditDocument* document, int codePage, StrStoreW& error)
{
    if (!document) return -2;
    const std::u16string_view name = TextMatch::view(fileName);
    struct stat info {};
    if (name.empty() || ::stat(toUtf8(name).c_str(), &info) != 0) {
        // An empty name never reaches stat, so errno says nothing about it; it counts as a missing
        // file.
        const int err = name.empty() ? ENOENT : errno;
        error.setString(u"Can't open \"");
        error.append(name.data(), static_cast<int>(name.size()));
        error.append(u"\": ");
        error.append(errnoText(err).c_str());
        return err == ENOENT || err == ENOTDIR ? -3 : -1;
    }
    // Tested before opening: a directory can be opened for reading, and opening a pipe would wait
    // for a writer.
    if (!S_ISREG(info.st_mode)) {
        error.setString(u"\"");
        error.append(name.data(), static_cast<int>(name.size()));
        error.append(u"\" is not a file.");
        return -1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(toUtf8(name).c_str(), "rb"), std::fclose);
    if (!file) {
        // Kept at once, since the calls that build the message may change errno.
        const int err = errno;
        error.setString(u"Can't open \"");
        error.append(name.data(), static_cast<int>(name.size()));
        error.append(u"\": ");
        error.append(errnoText(err).c_str());
        return -1;
    }
    unsigned char head[3] = {0, 0, 0};
    const std::size_t headSize = std::fread(head, 1, sizeof head, file.get());
    // Goes back to the first byte, so the loader sees the whole file, including the mark just
    // looked at.
    std::rewind(file.get());
    // Without a charset the file names, the loader's check of the whole text decides.
    if (codePage < 0) codePage = detectCharsetInFile(fileName, 0);
    if (codePage < 0) codePage = FileStoreW::DetectCodePage;
    try {
        FileStoreW store;
        int loaded = 0;
        // May run on the worker thread, so it touches only the store, the file and plain locals,
        // never the document or a widget. From 1,048,576 bytes on it runs there; a file one byte
        // shorter is read directly.
        const auto readAndDecode = [&] {
            loaded = loadWholeFile(store, file.get(), codePage, FileStoreW::KeepUtf8Bytes);
            // The decoded text goes before the editor takes its copy.
            if (loaded == 1 && !store.loadedText.isEmpty()) {
                // If there is no decoded text, loadedUtf8 is used below just as the loader left
                // it.
                store.loadedUtf8 = toUtf8(store.loadedText.view());
                store.loadedText.clear(true);
            }
        };
        // A large file is read and decoded while the windows stay painted;
        // the document takes the text only once it is whole.
        if (info.st_size >= PaintWhileReadingSize) {
            runWhilePainting(readAndDecode);
            // What the worker freed goes back before the editor takes its copy.
            ::malloc_trim(0);
        } else {
            readAndDecode();
        }
        if (loaded != 1) {
            error = store.error().getErrorText();
            return -1;
        }
        file.reset();
        // Made before the text is replaced and destroyed at the end of the try block, after the
        // new text is in.
        ViewPlaceKeeper place(*document);
        // The load is no edit to undo: no copy of the old and new text is kept.
        QsciScintilla& holder = document->holderView();
        holder.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        document->setUtf8Text(store.loadedUtf8);
        holder.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        // Scintilla needs its undo buffer emptied after collection was off, or the recorded steps
        // would no longer fit the text.
        document->clearUndoHistory();
        // The page the loader settled on, which differs from the one asked for when it was
        // detected.
        document->setCodePage(store.codePage);
        document->setByteOrderMark(beginsWithMark(head, headSize, store.codePage));
    } catch (const Exception& e) {
        error.setString(e.message().c_str());
        return -1;
    }
    return 0;
}

int fileinfoclass::loadFile(const char16_t* fileName)
{
    lastError.setString(u"");
    const bool detect = (flags & DetectCodePageAtLoad) != 0;
    // Every failure becomes -1 here. The detect flag is cleared only after a success, so the next
    // try detects again.
    if (loadTextFile(fileName, editDocument.get(), detect ? -1 : codePageToUse, lastError) < 0) return -1;
    flags &= ~DetectCodePageAtLoad;
    // After a load, the page for the next save and the page on disk are the same, and so are the
    // two mark settings below.
    codePageToUse = diskCodePage = editDocument->codePage();
    preambleToUse = diskPreamble = editDocument->byteOrderMark();
    // True goes with text that matches the file: a load and a save pass it, while checkFileChanged
    // passes false once the file is gone.
    setModified(true);
    setFileTime(fileName);
    if (isBrowserSource()) clearResults(0x13);
    return 0;
}

int fileinfoclass::getFirstLines(FileStoreW& store, int flags) const
{
    if (!editDocument) return -1;
    const int count = editDocument->lineCount();
    if (count < 0) return -2;
    if (count == 0) return -3;
    // With bit 1 set a document of 60 lines gives 25, without it all 60. The lines are added to
    // whatever the store already holds.
    const int n = (flags & 1) && count > FirstLinesCount ? FirstLinesCount : count;
    for (int i = 0; i < n; ++i) store.lines.addPointer(new StrStoreW(std::u16string_view(editDocument->line(i))));
    return 0;
}

int fileinfoclass::save()
{
    const int result = saveFile(path.getText(), codePageToUse, preambleToUse, 0);
    // Only after a success, so a failed save leaves the disk's code page unknown.
    if (result == 0) adoptSaveCodePage();
    return result;
}

int fileinfoclass::saveFile(const char16_t* fileName, int codePage, bool usePreamble, int flags)
{
    if (!editDocument) return -2;
    lastError.setString(u"");
    // Set on the document itself before the branch below, so copies are written with the same line
    // break.
    editDocument->setLineBreak(saveLineBreak());
    // Copies leave here, so they never touch the modified state, the reload flag or the file's
    // stamp.
    if (flags & (SaveCopy | SavePreviewCopy)) return saveCopy(fileName, codePage, usePreamble, flags);
    StrStoreW failure;
    EncodedText bytes;
    std::string reason;
    // Each step runs only if the one before succeeded. The text is encoded completely in memory
    // first, so text that doesn't fit the code page fails before the target file is touched. A
    // negative code page means UTF-8 without a mark.
    const bool written = !TextMatch::view(fileName).empty() &&
                         encodeForSave(*editDocument, bytes, codePage < 0 ? CodePage::Utf8 : codePage,
                                       codePage < 0 ? false : usePreamble, failure) &&
                         writeFileSafely(toUtf8(TextMatch::view(fileName)), bytes.view(), reason);
    if (!written) {
        if (TextMatch::view(fileName).empty()) failure.setString(u"No file name to save to.");
        if (!reason.empty()) failure.setString(fromUtf8(reason).c_str());
        if (!lastError.isEmpty()) lastError.append(u", ");
        lastError.append(failure);
        return -1;
    }
    setModified(true);
    setWebBrowserSource(false);
    this->flags &= ~CannotReload;
    // Takes the stamp after the write; with the old one, checkFileChanged would report the
    // program's own save as a change from outside.
    setFileTime(fileName);
    // What an earlier save that never ended left beside the file goes now.
    removeLeftoverSaveFiles(toUtf8(TextMatch::view(fileName)));
    return 0;
}

int fileinfoclass::saveCopy(const char16_t* fileName, int codePage, bool usePreamble, int flags)
{
    StrStoreW target;
    std::string reason;
    // Stays -1 for a plain copy and when no preview file could be created.
    int previewFile = -1;
    if (flags & SavePreviewCopy) {
        // The copy's file is made new: a file or link that appears at the
        // name chosen (another user's, say) is passed by, never followed.
        for (int tries = 0; tries < PreviewCopyTries; ++tries) {
            // Looks for a free name again on each try and records it in previewCopyPath.
            makePreviewCopyName(target);
            previewFile = createNewPrivateFile(toUtf8(target.view()));
            if (previewFile >= 0) break;
            // Read before the next call can change errno.
            const int err = errno;
            // The file at that name is not ours. Were the path kept, the next deletePreviewCopy
            // would remove somebody else's file.
            previewCopyPath.setString(u"");
            // Only a name taken in the meantime is worth another try; any other error, or the
            // hundredth taken name, ends the search with a reason.
            if (err != EEXIST || tries + 1 == PreviewCopyTries) {
                reason = "Can't create \"" + toUtf8(target.view()) + "\": " + std::strerror(err);
                break;
            }
        }
    } else {
        // The one failure that shows no message and leaves lastError empty; the caller has only
        // the code.
        if (TextMatch::view(fileName).empty()) return -3;
        target.setString(fileName);
    }
    StrStoreW failure;
    bool written = false;
    if (!(flags & SavePreviewCopy) || previewFile >= 0) {
        // With browser path mapping on and internal links to be mapped, the
        // engine maps the links of the preview copy.
        std::unique_ptr<EditDocument> mapped;
        const interfaceclass* settings = prg ? prg->interfaceSettings.get() : nullptr;
        if ((flags & SavePreviewCopy) && settings && (settings->flags5 & MapPreviewLinks) &&
            !(settings->flags5 & KeepInternalLinks)) {
            // The engine works on a second document, so mapped links never reach the text being
            // edited. It gets the same line break, because encodeForSave takes the break from the
            // document it is given.
            mapped = std::make_unique<EditDocument>();
            mapped->setLineBreak(editDocument->lineBreak());
            mapped->setText(editDocument->text());
            ProcessTextByEngine(nullptr, mapped.get(), target.getText(), JobKind::PathMapping);
        }
        EncodedText bytes;
        // A negative code page means UTF-8 here too, but with a mark, unlike in saveFile.
        const bool encoded = encodeForSave(mapped ? *mapped : *editDocument, bytes,
                                           codePage < 0 ? CodePage::Utf8 : codePage,
                                           codePage < 0 ? true : usePreamble, failure);
        const std::string path = toUtf8(target.view());
        if (previewFile >= 0) {
            if (encoded) written = writeAndClose(previewFile, bytes.view(), path, reason);
            else ::close(previewFile);
            // Removes the empty or partly written file through previewCopyPath, which also forgets
            // the name.
            if (!written) deletePreviewCopy();
        } else {
            written = encoded && writeFileSafely(path, bytes.view(), reason);
        }
    }
    if (written) return 0;
    // A reason from creating or writing the file replaces the encoder's text.
    if (!reason.empty()) failure.setString(fromUtf8(reason).c_str());
    StrStoreW quoted(u"\"");
    quoted.append(target);
    quoted.append(u"\"");
    // Never thrown; it only carries the reason into the message builder.
    const Exception exception(std::u16string(failure.view()));
    JkTDInfo info;
    StrStoreW text;
    buildSaveErrorMessage(text, quoted.getText(), &info, &exception);
    if (mainWindowServices)
        mainWindowServices->ShowMessageDialog(text.getText(), u"Zorp: Save Failed", MainWindowServices::MessageError,
                                              u"Can't save.", &info);
    lastError = failure;
    return -1;
}

void fileinfoclass::makePreviewCopyName(StrStoreW& target)
{
    // The last preview copy goes first, so a document has at most one and its name becomes free
    // again.
    deletePreviewCopy();
    StrStoreW base;
    getName(base, 0x40);
    const std::u16string_view full = base.view();
    const std::size_t slash = full.rfind(kPathSep);
    const std::u16string_view folder = slash == std::u16string_view::npos ? std::u16string_view() : full.substr(0, slash);
    const std::u16string_view name = slash == std::u16string_view::npos ? full : full.substr(slash + 1);
    // For "page.html" the first choice is "~zorp_wb_page.html" in the same folder, then
    // "~zorp_wb1_page.html", "~zorp_wb2_page.html" and so on.
    target = joinPath(folder, u"~zorp_wb_" + std::u16string(name));
    struct stat info {};
    // lstat looks at the entry itself, so a link whose target is missing still counts as a taken
    // name.
    for (int n = 1; ::lstat(toUtf8(target.view()).c_str(), &info) == 0; ++n)
        target = joinPath(folder, u"~zorp_wb" + fromUtf8(std::to_string(n)) + u"_" + std::u16string(name));
    previewCopyPath = target;
}

void fileinfoclass::deletePreviewCopy()
{
    if (previewCopyPath.isEmpty()) return;
    ::unlink(toUtf8(previewCopyPath.view()).c_str());
    // Cleared even if the file could not be removed, so a later call can't delete a file that has
    // since taken the name.
    previewCopyPath.setString(u"");
}

void fileinfoclass::setFileTime(const char16_t* fileName)
{
    int err = 0;
    if (readStamp(fileName, fileTime, err)) {
        fileTimeValid = true;
        return;
    }
    // An empty stamp marked invalid makes checkFileChanged answer -1 instead of comparing with an
    // old time.
    fileTime = FileStamp();
    fileTimeValid = false;
    if (mainWindowServices)
        mainWindowServices->ShowMessageDialog(u"fileinfoclass::setFileTime() failed", nullptr,
                                              MainWindowServices::MessageError | MainWindowServices::NoBox, nullptr,
                                              nullptr);
}

// Answers 0 for unchanged or no file, 1 for changed, 2 for gone and -1 when it can't tell. With
// bit 1 of the flags a missing file is also recorded, so that it is reported once.
int fileinfoclass::checkFileChanged(int flags)
{
    if (!hasFile) return 0;
    FileStamp now;
    int err = 0;
    const bool exists = readStamp(path.getText(), now, err);
    const bool missing = !exists && (err == ENOENT || err == ENOTDIR);
    // Without a valid stamp there is nothing to compare; only a recording call that finds the file
    // missing goes on.
    if (!fileTimeValid && (!(flags & 1) || !missing)) return -1;
    // Any difference counts, so a file replaced by an older one is reported too.
    if (exists) return now == fileTime ? 0 : 1;
    if (!missing) return -1;
    if (!(flags & 1)) return 2;
    // An empty stamp means the loss was already recorded. The first recording call answers 2 and
    // empties the stamp, and the second stops here with 0.
    if (fileTime == FileStamp()) return 0;
    fileTime = FileStamp();
    fileTimeValid = false;
    setModified(false);
    return 2;
}

int fileinfoclass::reload()
{
    // Done before the load, while the text these lines belong to is still in the document.
    if (prg && prg->runState) removeFlashLinesOfDocument(prg->runState->flashLines, editDocument.get());
    int result = 0;
    // 1 is loaded and -1 failed; a web document gives the result of its own reload, and a document
    // with neither source stays at 0.
    if (hasFile) result = loadFile(path.getText()) == 0 ? 1 : -1;
    else if (hasWebAddress()) result = reloadFromWeb();
    if (result >= 0) clearResults(3);
    return result;
}

void fileinfoclass::setCodePage(int codePage, bool force)
{
    if (!editDocument) return;
    // Unforced, the page is set only while the disk's page is unknown (-1) and the document's is
    // still 0, so a known page is not overwritten.
    if (!force && !(diskCodePage == -1 && editDocument->codePage() == 0)) return;
    editDocument->setCodePage(codePage);
    diskCodePage = codePage;
    // A page already chosen for saving survives an unforced call.
    if (force || codePageToUse == -1) codePageToUse = codePage;
}

void fileinfoclass::adoptSaveCodePage()
{
    // Acts only while the disk's page is unknown, and needs a definite page: after a save with -1,
    // the disk's page stays unknown.
    if (codePageToUse >= 0 && diskCodePage == -1) {
        diskCodePage = codePageToUse;
        diskPreamble = preambleToUse;
    }
}
