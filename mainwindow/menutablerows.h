#pragma once
// What the parts of the menu table write their rows with.

#include "mainwindow/editoricons.h"
#include "mainwindow/menutable.h"
#include "mainwindow/zorpqeform.h"

// A command that calls a method of the window without arguments.
#define RUN(method) (+[](TZorpQEForm& w, QAction*) { w.method(); })
// A command that passes its item to a method of the window.
#define RUN_ITEM(method) (+[](TZorpQEForm& w, QAction* a) { w.method(a); })
// The same for a method of one of the window's command objects (the field holding it).
#define RUN_ON(field, method) (+[](TZorpQEForm& w, QAction*) { w.field->method(); })
#define RUN_ITEM_ON(field, method) (+[](TZorpQEForm& w, QAction* a) { w.field->method(a); })
// A command that calls a free function taking the window.
#define RUN_FN(function) (+[](TZorpQEForm& w, QAction*) { function(w); })

using namespace menurows;
namespace Img = EditorImage;
inline constexpr unsigned Hidden = MenuFlag::Hidden;
inline constexpr unsigned Disabled = MenuFlag::Disabled;
inline constexpr unsigned Checkable = MenuFlag::Checkable;
inline constexpr unsigned Radio = MenuFlag::Radio;
inline constexpr unsigned KeyShown = MenuFlag::KeyShown;
inline constexpr unsigned ViewKey = MenuFlag::ViewKey;
inline constexpr unsigned Clickable = MenuFlag::Clickable;
inline constexpr unsigned DefaultItem = MenuFlag::Default;
