/*
 * Makes a run-time state's tab records and flash-line list on first request. Making either one
 * also sets the state's release callback, which deletes both. The flash list additionally fills
 * the global flashLineHooks, through which a flash is added at an offset and a view's flashes are
 * removed when its document changes.
 */
#include "documents/viewrecords.h"

#include "app/editviewcaret.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "platform/editdoc/editdocument.h"

namespace {

FlashLineList* flashLinesOfProgram()
{
    return prg && prg->runState ? prg->runState->flashLines : nullptr;
}

void flashAtOffset(QsciScintilla* view, int offset, uint32_t colour)
{
    FlashLineList* list = flashLinesOfProgram();
    if (!list || !EditDocument::ofView(view)) return;
    auto* flash = new FlashLineClass(view, nullptr, offset, colour);
    addFlashLine(list, flash);
    flash->show();
}

void viewChangesDocument(QsciScintilla* view)
{
    removeFlashLinesOfView(flashLinesOfProgram(), view);
}

void releaseViewRecords(volatileclass& state)
{
    delete state.tabRecords;
    state.tabRecords = nullptr;
    // The hooks are emptied first, so that no jump reaches a list that is being deleted.
    if (state.flashLines) flashLineHooks = FlashLineHooks{};
    delete state.flashLines;
    state.flashLines = nullptr;
}

} // namespace

TabRecords* GetTabRecords(volatileclass& state)
{
    if (!state.tabRecords) {
        state.tabRecords = new TabRecords;
        state.releaseViewRecords = releaseViewRecords;
    }
    return state.tabRecords;
}

FlashLineList* GetFlashLines(volatileclass& state)
{
    if (!state.flashLines) {
        state.flashLines = new FlashLineList;
        state.releaseViewRecords = releaseViewRecords;
        flashLineHooks = {flashAtOffset, viewChangesDocument};
    }
    return state.flashLines;
}
