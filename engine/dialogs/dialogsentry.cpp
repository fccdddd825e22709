// The dialogs library's one entry point: runs each request on the
// user-interface thread (a request from another thread waits there until the
// dialog is closed).

#include "engine/dialogcalls.h"
#include "engine/dialogs/configurationeditor.h"
#include "engine/dialogs/dictionarylist.h"
#include "engine/dialogs/enginehelp.h"
#include "engine/dialogs/enginemessages.h"
#include "engine/dialogs/optionsdialog.h"
#include "engine/dialogs/tidydialog.h"
#include "foundation_qt/qtext.h"
#include "platform/uithread/uithread.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QVBoxLayout>

namespace {

// The owner window the program passed, when it is one of this program's
// widgets; else the active window.
QWidget* ownerWidget(ZorpWindow owner)
{
    // The handle is first only compared with the application's live widgets, so one that belongs
    // to something else, or to a widget already destroyed, is not dereferenced. It then falls
    // through to the active window, which may be null.
    if (owner) {
        auto* widget = reinterpret_cast<QWidget*>(owner);
        if (QApplication::allWidgets().contains(widget)) return widget->window();
    }
    return QApplication::activeWindow();
}

// Names added or removed stay in the list widget while the dialog runs. Only OK reaches apply(),
// which hands them to the spell checker; Cancel answers 0 and the edits go with the dialog, which
// owns the list.
int32_t spellingOptions(const EngineCalls& engine, QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("SpellingOptions"));
    dialog.setWindowTitle(QObject::tr("Spelling Options"));
    auto* dictionaries = new DictionaryList(engine, &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(dictionaries);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return 0;
    dictionaries->apply();
    return 1;
}

QString configurationFileCaption(int32_t command)
{
    // Load (128) has no case of its own and takes the default caption.
    switch (command) {
    case 16: return QObject::tr("Save the Validator Configuration As");
    case 0x8000: return QObject::tr("Export the Programs (Message-ID and Flag Settings)");
    case 0x10000: return QObject::tr("Import the Programs (Message-ID and Flag Settings)");
    default: return QObject::tr("Load a Validator Configuration");
    }
}

// Save as (16), load (128), export (0x8000) or import (0x10000) the programs:
// the file chosen is the answer.
int32_t configurationFile(EngineDialogRequest& request, const ConfigurationValues& values, QWidget* owner)
{
    // Saving and exporting accept a new file name; loading and importing demand a file that
    // exists.
    const bool save = request.argument == 16 || request.argument == 0x8000;
    QFileDialog dialog(owner, configurationFileCaption(request.argument));
    dialog.setObjectName(QStringLiteral("ConfigurationFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({QObject::tr("Validator configurations (*.cfg)"), QObject::tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    const QString current = values.text(7000);
    // Value 7000 is proposed only when the whole configuration is saved or loaded. Exporting or
    // importing the programs starts with no name, so the configuration's own file is not offered
    // for them.
    if (!current.isEmpty() && (request.argument == 16 || request.argument == 128)) dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return DialogCancelled;
    // The answer is written only after a file was accepted; on cancel the request's answer stays
    // as it came.
    request.answer = std::u16string(viewOf(dialog.selectedFiles().first()));
    return 1;
}

// Sends the request to its dialog and returns that dialog's own code. The codes for a refusal
// differ and callers have to know them per dialog: the options answer 2, the configuration editor
// and the spelling options 0, the file and Tidy dialogs DialogCancelled.
int32_t show(EngineDialogRequest& request)
{
    QWidget* owner = ownerWidget(request.owner);
    // The dialogs keep a reference to this object. That holds because each one is local to its
    // case and is gone before this function returns.
    const ConfigurationValues values(*request.engine, request.configuration);
    switch (request.dialog) {
    case EngineDialog::Options: {
        OptionsDialog dialog(values, request.argument, owner);
        return dialog.exec() == QDialog::Accepted ? 1 : 2;
    }
    case EngineDialog::ConfigurationEditor: {
        ConfigurationEditor editor(values, owner);
        return editor.exec() == QDialog::Accepted ? 1 : 0;
    }
    case EngineDialog::ConfigurationFile: return configurationFile(request, values, owner);
    case EngineDialog::Message: return showEngineMessage(request.argument, toQString(request.text), owner);
    case EngineDialog::Tidy: {
        TidyDialog dialog(values, owner);
        return dialog.exec() == QDialog::Accepted ? 1 : DialogCancelled;
    }
    case EngineDialog::Spelling: return spellingOptions(*request.engine, owner);
    case EngineDialog::Help:
        // Argument 35002 means that the text names a help page; with another argument the text is
        // an address or a file and the request's flags apply.
        return request.argument == 35002 ? showHelpTopic(toQString(request.text), owner)
                                         : showAddress(toQString(request.text), request.flags, owner);
    case EngineDialog::HelpOnFlag: return showFlagHelp(request.argument, owner);
    case EngineDialog::UnsavedConfiguration:
        return request.argument == 0 ? askToSaveConfiguration(toQString(request.text), owner)
                                     : reportConfigurationNotSaved(toQString(request.text), owner);
    case EngineDialog::MessageIdFile:
        return reportMessageIdFile(toQString(request.text), toQString(request.details), request.argument == 1, owner);
    }
    // Reached only for a dialog number that has no case above.
    return -1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t ZorpShowEngineDialog(EngineDialogRequest* request)
{
    // The engine pointer is dereferenced in show(), so a request without one is refused here.
    if (!request || !request->engine) return -1;
    // Without a window program (a batch run without a display) no dialog shows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return DialogsUnavailable;
    // Stays -1 unless show() completes and gives another answer.
    int32_t result = -1;
    // The lambda captures the request and the result by reference, which relies on this call
    // returning only after the lambda has run.
    runOnUiThread([&] {
        // An exception must not leave through the thread hand-over or the C entry point, so a
        // failure inside a dialog becomes -1.
        try {
            result = show(*request);
        } catch (...) {
            result = -1;
        }
    });
    return result;
}
