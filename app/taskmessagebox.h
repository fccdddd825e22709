#pragma once
// The program's one message box. Its arguments follow the classic message box
// (owner, text, caption, a type word with the button set in its low four bits
// and the icon in the next four) and add an instruction line above the text;
// a JkTDInfo record adds the rest and carries results back.
//
// Type word, low four bits: 0 OK; 1 OK, Cancel; 2, 5, 6 Cancel, Retry;
// 3 Yes, No, Cancel; 4 Yes, No; any other none. Bits 0xF0: 0x10 error,
// 0x20 question, 0x30 warning, 0x40 information. Other bits (0x10000 brings the
// box to the front) only matter to the plain box.
// Answers: 1 OK, 2 Cancel (also Escape and the close box where allowed),
// 4 Retry, 6 Yes, 7 No, and 100, 101 ... for the custom buttons in order.

#include "app/jktdinfo.h"
#include "foundation/exception.h"
#include "foundation/strstorew.h"

#include <memory>

class QWidget;

// The owner or the caption may be null; a null instruction shows the caption
// in its place; the record may be null.
int TaskMessageBox(QWidget* owner, const char16_t* text, const char16_t* caption, unsigned type,
                   const char16_t* instruction = nullptr, JkTDInfo* info = nullptr);
// The box with an input field; TaskMessageBox uses it when the record asks for
// one. The record's input text receives the edited text, also on Cancel.
int TaskInputMessageBox(QWidget* owner, const char16_t* text, const char16_t* caption, unsigned type,
                        const char16_t* instruction, JkTDInfo* info);
// The plain box: the text, then the record's footer after an empty line
// ("WARNING! " or "ERROR! " before it for those footer icons); no instruction.
// The type word is taken as the classic message box takes it.
int PlainMessageBox(QWidget* parentWindow, const char16_t* text, const char16_t* caption, unsigned type,
                    const char16_t* instruction, JkTDInfo* info);
// The owner's window, or the record's parent window when it asks for that.
QWidget* GetMessageBoxParent(QWidget* owner, JkTDInfo* info);
// TaskMessageBox with the text handed over; the text is freed afterwards.
int showTaskMessage(QWidget* owner, std::unique_ptr<StrStoreW> text, const char16_t* caption, unsigned type,
                    const char16_t* instruction = nullptr, JkTDInfo* info = nullptr);
// The verification box was clicked: the record's result bit 0x1 follows it.
void TaskMessageBoxVerifyClick(JkTDInfo* info, bool checked);

// n = 1: the warning footer "Changes will be lost if not saved.".
void AddUnsavedChangesFooter(JkTDInfo* info, int n);
// Appends "\n\nError: " and the exception's message to the text (nothing for an
// empty message). The printer failure also gets an information footer and
// answers false; everything else answers true.
bool AppendExceptionText(const Exception& exception, StrStoreW& text, JkTDInfo* info);
