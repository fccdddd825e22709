// Message records.
#include "documents/msginfoclass.h"

#include "documents/fileinfoclass.h"

// Reads the owner's edit document, so an owner that is set must still be alive here. Records with
// no owner, no edit document or a negative marker number have nothing to remove.
msginfoclass::~msginfoclass()
{
    if (owner && owner->editDocument && markerNumber >= 0)
        owner->getMessageMarkLine(owner->editDocument.get(), markerNumber, 1);
}

int msginfoclass::getCategory() const
{
    // Style is tested first, so a record with both flags counts as style.
    if (messageFlags & StyleMessage) return CategoryStyle;
    if (messageFlags & AccessibilityMessage) return CategoryAccessibility;
    return CategoryOther;
}

void msginfoclass::getCategoryText(StrStoreW& out, bool append) const
{
    // With append, the label and text are added behind what the caller already has in the output.
    if (!append) out.setString(u"");
    StrStoreW prefix;
    if (messageFlags & AccessibilityMessage) prefix.setString(u"Accessibility");
    else if (messageFlags & StyleMessage) prefix.setString(u"Styles");
    if (!categoryPath.isEmpty()) {
        // A path without either flag still needs a word before the arrow: "Images" becomes
        // "(Grouped->Images) ".
        if (prefix.isEmpty()) prefix.setString(u"Grouped");
        prefix.append(u"->");
        prefix.append(categoryPath);
    }
    if (!prefix.isEmpty()) {
        out.append(u"(");
        out.append(prefix);
        out.append(u") ");
    }
    out.append(text);
}

bool isMessageInStore(const MessageStore* store, const msginfoclass* message)
{
    return store && message && store->findIndex(message) >= 0;
}

int setMessageLineText(fileinfoclass*, msginfoclass* message, int flags)
{
    if (!message) return -1;
    if (flags & 1) {
        // Lines count from 1; 0 and the default -1 give an empty text.
        if (message->line > 0) message->lineText = StrStoreW(message->line);
        else message->lineText.setString(u"");
    }
    return 0;
}
