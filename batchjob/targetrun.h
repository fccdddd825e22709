#pragma once
// Running a run's tool on one target (the engine work thread), following the
// links found, and the target's result counters.

#include "batchwizard/targetlist.h"

#include <cstdint>

class BatchWizardJobClass;
class EditorLinkStore_Main;

namespace TargetRun {

// Results of go_Validate and runTool.
inline constexpr int Done = 0;
inline constexpr int NoJobHandle = -1;
inline constexpr int KindRefused = -2;
inline constexpr int RunRefused = -3;
inline constexpr int SetupFailed = -6;
inline constexpr int JobFailed = -7;
inline constexpr int FileWithoutText = -8;
inline constexpr int UrlWithoutRequest = -9;
inline constexpr int UrlNotDownloaded = -10;
inline constexpr int WithoutRun = -11;
// (go_Validate) the validator has no check for the target's file type: the
// target is not validated, which is no failure.
inline constexpr int NoCheckForType = -12;

// Flags of resetResults.
inline constexpr unsigned ResetCounters = 0x1;
inline constexpr unsigned ResetForPass = 0x2;   // counters, handled, download requested, failure
inline constexpr unsigned ResetProcess = 0x4;   // sets process
inline constexpr unsigned ResetHandled = 0x8;

// Bit of runTool's changed word: the tool changed nothing.
inline constexpr int ToolUnchanged = 0x1;
// Bit of canFollowLink's mark: follow only when the media type turns out allowed.
inline constexpr int MarkMediaType = 0x1;

// Results of findTargetLinear.
inline constexpr int LinearNotFound = -1000000001;
inline constexpr int LinearMissing = -1000000000;

void ProcessJob(BatchWizardJobClass* job, BatchWizTargetClass* target);
int runTool(BatchWizTargetClass* target, int32_t jobKind, int* changed);
int go_Validate(BatchWizTargetClass* target);
// -1 without link store, 1 when the run takes no more targets, else 0.
int addFLLinks(BatchWizTargetClass* target);
bool canFollowLink(BatchWizTargetClass* parent, EditorLinkStore_Main* link, int* mark);
// Reads the counts of the engine result, then releases the handles and the
// downloaded body.
void processValResults(BatchWizTargetClass* target);
int compactResults(BatchWizTargetClass* target);
int compareTargetsNoCase(const BatchWizTargetClass* a, const BatchWizTargetClass* b);
int findTargetLinear(const BatchTargetList* list, const BatchWizTargetClass* target,
                     int (*comparator)(const BatchWizTargetClass*, const BatchWizTargetClass*));
bool mergeResults(BatchWizTargetClass* from, BatchWizTargetClass* into);
BatchWizTargetClass* resetResults(BatchWizTargetClass* target, unsigned flags);
// The run a target of a run's list belongs to; null for the window's targets.
BatchWizardJobClass* runOf(const BatchWizTargetClass* target);

} // namespace TargetRun
