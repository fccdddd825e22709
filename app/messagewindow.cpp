/*
 * Carries command lines from a later start of the program to the running one. The sender makes
 * relative file names absolute and sends the line to an endpoint built from the socket folder and
 * the caption. In the running instance the server member passes each message to WMCommandAtom(),
 * which queues a command text or looks for an open engine dialog, and answers with a byte.
 */
#include "app/messagewindow.h"

#include "app/commandqueue.h"
#include "app/commandwords.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation/pathprocessorw.h"
#include "mainwindow/mainwindowservices.h"

#include <QApplication>
#include <QWidget>

namespace {

bool isAddress(const StrStoreW& word)
{
    static constexpr const char16_t* addresses[] = {u"http:", u"https:", u"file:", nullptr};
    return StrStoreW::startsWithAnyNoCase(word.getText(), addresses);
}

}  // namespace

TZorpEditorMessageWindow::TZorpEditorMessageWindow(QObject* owner)
    : QObject(owner), server([this](uint32_t id, const std::u16string& text) { return WMCommandAtom(id, text); }, this)
{
    setObjectName(QStringLiteral("TZorpEditorMessageWindow"));
    ZorpEditorMessageWindow = this;
}

TZorpEditorMessageWindow::~TZorpEditorMessageWindow()
{
    // A newer window may have taken the global pointer, so it is cleared only while it still names
    // this one.
    if (ZorpEditorMessageWindow == this) ZorpEditorMessageWindow = nullptr;
}

InstanceServer::Claim TZorpEditorMessageWindow::listen(const QString& endpoint)
{
    return server.claim(endpoint);
}

uint8_t TZorpEditorMessageWindow::WMCommandAtom(uint32_t id, const std::u16string& text)
{
    if (!prg || !prg->runState || prg->runState->closing) return InstanceMessage::Dropped;
    if (id == InstanceMessage::CommandText) {
        if (text.empty()) return InstanceMessage::Dropped;
        PostMessageWindowText(text.c_str());
        return InstanceMessage::Taken;
    }
    if (id == InstanceMessage::EngineDialogQuery) {
        if (!mainWindowServices || mainWindowServices->engineDialogCount() <= 0) return InstanceMessage::Dropped;
        // With no active modal widget the answer is still Taken, though nothing is brought
        // forward.
        if (QWidget* dialog = QApplication::activeModalWidget()) BringFormToFront(dialog, BringFlags::Usual);
        return InstanceMessage::Taken;
    }
    return InstanceMessage::Dropped;
}

StrStoreW MessageWindowCaption()
{
    if (prg && prg->runState && prg->runState->messageWindowCaption) return *prg->runState->messageWindowCaption;
    return StrStoreW(u"Zorp Editor Message Window");
}

QString MessageWindowEndpoint(QString* refusal)
{
    const QString folder = InstanceFolder(refusal);
    if (folder.isEmpty()) return {};
    return InstanceEndpoint(folder, MessageWindowCaption().view());
}

StrStoreW AbsoluteCommandText(const char16_t* text)
{
    StrStoreW rest(text ? text : u"");
    std::u16string line;
    bool files = true;       // a list of file names, or the files of "-o" and "-v": every word is one
    bool nextIsFile = false; // the word after a "-b" word is its target list
    for (bool first = true;; first = false) {
        StrStoreW word = TakeCommandWord(rest);
        if (!word.length) {
            if (!rest.length) break;
            continue;
        }
        // Only the first word can be an option. From the folder /home/u, "-o a.txt" becomes "-o
        // /home/u/a.txt"; behind an option that is neither "-o", "-v" nor a batch word, the rest
        // keeps its names as typed.
        if (first && word.getText()[0] == u'-') {
            files = word.equalsNoCase(u"-o") || word.equalsNoCase(u"-v");
            nextIsFile = IsBatchCommandWord(word.view());
            AppendCommandWord(line, word.view());
            continue;
        }
        // Paths are resolved here because the receiving instance may have another current folder;
        // addresses are no paths and stay as they are.
        if ((files || nextIsFile) && !isAddress(word)) PathProcessorW::makeFullPath(word);
        nextIsFile = false;
        AppendCommandWord(line, word.view());
    }
    return StrStoreW(std::u16string_view(line));
}

HandOverResult SendCommandToInstance(const QString& endpoint, const char16_t* text)
{
    StrStoreW line = AbsoluteCommandText(text);
    // WMCommandAtom() drops an empty text, so an empty line needs a command of its own.
    if (!line.length) line = StrStoreW(u"-BringToFront");
    return SendInstanceMessage(endpoint, InstanceMessage::CommandText, line.view(), InstanceCommandTimeoutMs);
}
