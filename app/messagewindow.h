#pragma once
// The message window: the hidden receiver of the command lines that later
// starts of the program hand over, and the sender side of that hand-over.
// Its endpoint is the single-instance socket named by the message-window
// caption (the "msgwindow" option, else "Zorp Editor Message Window").

#include "foundation/strstorew.h"
#include "platform/instance/singleinstance.h"

#include <QObject>

class TZorpEditorMessageWindow : public QObject {
public:
    // Owned by the main window once it exists; until then by the start-up.
    explicit TZorpEditorMessageWindow(QObject* owner = nullptr);
    ~TZorpEditorMessageWindow() override;

    // Starts listening at the endpoint unless another instance answers there.
    InstanceServer::Claim listen(const QString& endpoint);

    // The receive path of one message; answers its byte. A command text is
    // queued (InstanceMessage::Taken) unless the program is closing; the
    // engine-dialog query answers whether one of the engine's dialogs is open
    // over the main window, and brings that dialog forward.
    uint8_t WMCommandAtom(uint32_t id, const std::u16string& text);

private:
    InstanceServer server;
};

// The message window, or null.
inline TZorpEditorMessageWindow* ZorpEditorMessageWindow = nullptr;

// How long a start waits for the running instance's answer to a question.
inline constexpr int InstanceAnswerTimeoutMs = 3000;
// How long it waits for the running instance to take its command line: the
// instance answers from its event loop, which a start of its own or a long
// step of its work may hold for some seconds, and a text it reads late still
// runs there.
inline constexpr int InstanceCommandTimeoutMs = 30000;

// The message-window caption of this run.
StrStoreW MessageWindowCaption();
// The endpoint of the caption; empty when the socket folder cannot be used
// (the reason in `refusal`).
QString MessageWindowEndpoint(QString* refusal);

// The command text with its relative file names (a list of files, the files
// after "-o" or "-v", or the target list of a "-b" word) made absolute against
// the current folder.
StrStoreW AbsoluteCommandText(const char16_t* text);

// Hands the text to the running instance: its relative names made absolute
// here, an empty text sent as "-BringToFront".
HandOverResult SendCommandToInstance(const QString& endpoint, const char16_t* text);
