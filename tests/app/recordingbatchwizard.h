/*
 * Stands in for the batch wizard behind the global batchWizardServices pointer, which the
 * constructor sets and the destructor clears. Methods count their calls or keep their arguments,
 * and those with a result answer from plain fields that a test can set beforehand. Nothing is
 * processed or shown.
 */
#pragma once
// A batch wizard window for the tests: it records what it is asked to do and
// is the program's batch wizard window while it lives.

#include "batchwizard/batchwizardservices.h"
#include "foundation/stringarraystorew.h"

#include <QAction>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

struct RecordingBatchWizard : BatchWizardServices {
    RecordingBatchWizard() { batchWizardServices = this; }
    // Sets null rather than an earlier pointer, so two of these must not overlap in time.
    ~RecordingBatchWizard() override { batchWizardServices = nullptr; }

    QWidget* widget() override { return &window; }
    QObject* aboutMenuItem() override { return &about; }
    bool isRunning() override { return running; }
    StringArrayStoreW& heldCommands() override { return held; }
    void updateStatusBar(const char16_t* text, int flags) override
    {
        // A null text is kept as an empty one, so the two look alike in the record.
        statusTexts.emplace_back(text ? text : u"", flags);
    }
    void showWizard(int, bool markAsked, bool) override
    {
        ++shown;
        // Stays true once any call has asked for it, whatever later calls pass.
        asked = asked || markAsked;
    }
    int openTargetList(QObject*, const char16_t* fileName, int) override
    {
        opened.emplace_back(fileName ? fileName : u"");
        return openResult;
    }
    void setTool(int number) override { tool = number; }
    bool startProcessing() override
    {
        ++started;
        return startResult;
    }
    void startProcessing(QObject*, const std::vector<fileinfoclass*>& documents, int mode) override
    {
        // Copies the list but not the documents: the pointers stay owned by the caller.
        handedOver.push_back({documents, mode});
    }
    void openOptions() override { ++optionsOpened; }
    void stopProcessingUnasked() override { ++stops; }
    void updateMenuState() override { ++menuStates; }
    int querySaveTargetList() override
    {
        // Shares one list with the four methods below, because for these the order matters and
        // separate counters would lose it.
        calls.emplace_back("querySaveTargetList");
        return querySaveResult;
    }
    void hideWizard() override { calls.emplace_back("hideWizard"); }
    void saveRecentLists() override { calls.emplace_back("saveRecentLists"); }
    void storePlacements() override { calls.emplace_back("storePlacements"); }
    void deleteWizard() override { calls.emplace_back("deleteWizard"); }

    QWidget window;
    QAction about;
    bool running = false;
    bool asked = false;
    StringArrayStoreW held;
    std::vector<std::pair<std::u16string, int>> statusTexts;
    std::vector<std::u16string> opened;
    int openResult = 0;
    int tool = 0;
    int shown = 0;
    int started = 0;
    bool startResult = true;
    std::vector<std::pair<std::vector<fileinfoclass*>, int>> handedOver;   // open documents and mode
    int optionsOpened = 0;
    int stops = 0;
    int menuStates = 0;
    int querySaveResult = 0;
    std::vector<std::string> calls;   // the exit sequence's calls in order
};
