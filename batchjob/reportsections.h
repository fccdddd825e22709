#pragma once
// Each target's section of the report: its heading, the validator's
// messages with source excerpts, and its link table; and the tallies of the
// master link report taken from its links.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BatchWizardJobClass;
class BatchWizTargetClass;
class EditorLinkStore_Main;

namespace TargetReport {

// How often one target's links refer to one link record.
class MLRInfoClass {
public:
    EditorLinkStore_Main* link = nullptr;   // not owned
    int32_t count = 0;
};

// One message of a validator result, as the messages table shows it.
struct MessageValues {
    int type = 0;        // 1 error, 2 warning, 3 comment, 4 message
    int flags = 0;       // 0x40: the result's note belongs to it
    int line = 0;        // 1-based; below 1 none
    int character = 0;   // 1-based; below 1 none
    int marked = 0;      // characters marked from the character on
    int id = -1;         // below 0 none
    std::u16string label;
    std::u16string typeName;
    std::u16string category;
    std::u16string text;
    std::optional<std::u16string> source;   // the source line, when the engine has it
};
struct RowOptions {
    uint32_t wizardFlags40 = 0;   // IncludeErrors, IncludeWarnings, IncludeMessages
    bool appendId = false;
    std::u16string note;
    int spread = 150;
};
// The row of the messages table for one message.
std::u16string messageRow(const MessageValues& message, const RowOptions& options);

// The engine work thread, right after the target's validator run (result
// and job handles still held): the page title and meta description for the
// duplicate reports, and the heading and messages table when wanted.
void writeValidatorSection(BatchWizardJobClass& job, BatchWizTargetClass& target);
// Writes the heading once and gives the target its report page.
void report_Prepare(BatchWizTargetClass* target);
// Appends the link table (control thread, while the report is compiled).
void ProcessLinkReport(BatchWizTargetClass* target);
MLRInfoClass* findMLRInfo(std::vector<MLRInfoClass>& list, const EditorLinkStore_Main* link);
// Adds the target's bad and warning links to the run's master link data.
void collectMasterLinkInfo(BatchWizTargetClass* target);

} // namespace TargetReport
