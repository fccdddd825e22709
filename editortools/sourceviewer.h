#pragma once
// The browser's source viewer: the program is made the external editor that
// Firefox's "View Page Source" starts, through the preferences
// view_source.editor.external, view_source.editor.path and
// view_source.editor.args in user.js of every profile listed in
// "~/.mozilla/firefox/profiles.ini". The lines that stood there before the
// first change are kept in the same file (marked "ZorpOldDefaultValue", never
// overwritten) until a restore puts them back. Other browsers are not changed.

class QWidget;

// Asks what "View Page Source" is to do (open the source in the editor, or
// open and validate it; Cancel changes nothing) and writes the preferences.
// Flag 0 adds the remark that this can be done later. A success and a failure
// (no profile, a file that cannot be written) are both reported.
void MakeSourceViewer(QWidget* owner, int flag);

// Puts the kept lines back in every profile. Unless `quiet`, asks first and
// reports the outcome; a profile without kept lines (already restored, or
// never changed) gives the failure box once. 0 when there is no profile (the
// failure box unless quiet); else 1.
int RestoreSourceViewer(QWidget* owner, bool quiet);
