#pragma once
// AddNewFileTabParmClass: what one opening of a document asks of the main
// window (TZorpQEForm::AddNewFileTab). A caller fills the fields it needs;
// the record never owns the document it opens.

#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>

class QTabBar;
class fileinfoclass;
class fileinfoextraclass;

class AddNewFileTabParmClass {
public:
    // Flags.
    static constexpr uint32_t UntitledCopy = 0x1;          // the text of the named file, without the file
    static constexpr uint32_t WebDocument = 0x2;
    static constexpr uint32_t TakeWebRequest = 0x4;        // the window's waiting web request
    static constexpr uint32_t NoFileTypeQuestion = 0x8;
    static constexpr uint32_t FetchWebAddress = 0x10;      // an "http:" or "https:" name is fetched first
    static constexpr uint32_t FetchRequest = 0x20;         // request holds a record to fetch first
    static constexpr uint32_t NoValidation = 0x40;
    static constexpr uint32_t BrowserSource = 0x80;
    static constexpr uint32_t SelectQuietly = 0x100;
    static constexpr uint32_t DoNotSelect = 0x200;
    static constexpr uint32_t NotRecent = 0x400;
    static constexpr uint32_t CopyCountsAsSaved = 0x800;
    static constexpr uint32_t Quiet = 0x1000;
    static constexpr uint32_t Placeholder = 0x2000;
    static constexpr uint32_t NoFocus = 0x4000;
    static constexpr uint32_t OfferRemoveFromList = 0x8000;
    static constexpr uint32_t OneOfSeveral = 0x10000;      // "Cancel Opening &All" is offered

    QTabBar* tabRow = nullptr;                       // null: the current pane
    const char16_t* name = nullptr;                  // file name or web address; null: a blank document
    fileinfoextraclass* request = nullptr;           // with FetchRequest; taken over by the opening
    fileinfoclass** documentOut = nullptr;           // receives the new document as soon as it exists
    int32_t encoding = -1;                           // code page to load and save with; -1 detects
    uint32_t flags = 0;
    std::unique_ptr<StrStoreW> ownedName;            // a name the record keeps alive
};
