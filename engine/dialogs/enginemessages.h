#pragma once
// The engine's message boxes (ZorpDisplayMessage): 34000 the quick help on
// message IDs, 34001 the About box (1 = the user asked for an update check),
// 34003 the question before HTML Tidy runs on a document that is not HTML
// (1 = go on). Each answers as the task dialog's answer routes allow.

#include <QString>

#include <cstdint>

class QWidget;

int32_t showEngineMessage(int32_t id, const QString& version, QWidget* owner);

// At exit, with unsaved configuration changes: 1 save them, 0 do not, -20
// cancelled (the exit stops). `file` is the configuration file, may be empty.
int32_t askToSaveConfiguration(const QString& file, QWidget* owner);
// The changes could not be saved to `file`; answers 0.
int32_t reportConfigurationNotSaved(const QString& file, QWidget* owner);
// At the reload of the message-ID file `file`: the lines left out and why
// (`details`), or, `unreadable`, that it could not be read. Answers 0.
int32_t reportMessageIdFile(const QString& file, const QString& details, bool unreadable, QWidget* owner);
