#pragma once
// TemplatesMenu: the New from Template submenu, built from the template
// files of the user's and the program's template folders the first time it
// is needed and again only after Refresh. An item's folder and file name ride
// in its data: a caption is only for showing.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"
#include "foundation/strstorew.h"

#include <QObject>

class QAction;
class QMenu;
class TZorpQEForm;

class TemplatesMenu : public QObject {
public:
    TemplatesMenu(TZorpQEForm& window, QMenu* menu);

    // The submenu afresh, unless it was built since the last Refresh.
    void build();
    // The submenu is built again; the status line says so.
    void RefreshTemplatesItemClick();
    // Where templates live and how they are named.
    void TemplateHelpItemClick();
    // A new untitled document with the template's text, after the note on
    // HTML5 that the template's kind brings (each shown until turned off).
    void TemplateItemClick(QAction* item);

    // A template item's folder and file name (data), and its tag (1 the user's folder, 0 the program's).
    static QString folderOf(const QAction* item);
    static QString fileNameOf(const QAction* item);
    static constexpr char TagProperty[] = "templateTag";

private:
    // One item or separator per name of the list.
    void BuildTemplatesMenu(const PointerArrayManagerT<StrStoreExW>& list, const StrStoreW& folder, int tag);
    QAction* commandItem(const QString& caption, int image, const QString& hint, void (TemplatesMenu::*handler)());
    void clear();

    TZorpQEForm& w;
    QMenu* menu;
};
