#pragma once
// Opening documents and web pages with the desktop's programs, and the
// program's question, feedback and online-help pages.

#include <functional>

class QWidget;

// Opens a file or address with the program the desktop assigns to it. Answers
// 1 when it was opened, else 0 after an error box (none with
// OpenWithoutErrorBox). The text is trimmed; flag 1 puts "file://" in front
// unless it begins with it (compared without case).
inline constexpr unsigned OpenWithoutErrorBox = 0x2;
int openDocument(QWidget* owner, const char16_t* document, unsigned flags);

// The question, feedback and help pages: through the help-display hook when
// the engine is bound (it set the hook), else with openDocument.
void openAskQuestionPage();
void openFeedbackPage();
// The maker's support form (the maker-site setting + "/zorp/contact.php").
const char16_t* contactFormAddress();
// 0 for a negative topic or an empty page name, else 1.
int openOnlineHelp(int topic, const char16_t* pageName);

// Set by the engine binding: shows an address in the user's browser. Empty
// while the engine is not bound.
using HelpDisplayHook = std::function<void(const char16_t* address)>;
void setHelpDisplayHook(HelpDisplayHook hook);

// The application window that owns the pages the helpers open; set at start-up.
void setApplicationWindow(QWidget* window);
