#pragma once
// A job handle: the kind, options, target and input of one run. It stays
// readable after the run: the target (8000), the error text of a refused run
// (8007) and the source lines the run worked on (10000).

#include "engine/engineobject.h"
#include "engine/textlines.h"
#include "engine/valuestore.h"

#include <vector>

// What a run needs from its job, taken out when the run starts.
struct JobInput {
    int32_t kind = 0;                 // 5001
    int32_t inputSource = 0;          // 5000: 1 read the target, 2 lines; 0 = lines if any
    int32_t mode = 0;                 // 5004
    int32_t codePage = -1;            // 5008
    uint32_t flags2000 = 0;
    uint32_t flags2002 = 0;
    std::u16string target;            // 8000
    std::u16string sourceAddress;     // 8004
    std::u16string charset;           // 8006
    std::u16string contentType;       // 8008
    TextLines lines;                  // lent by the job for the run
    uint64_t linesVersion = 0;        // of the job's lines when they were lent
    bool refusedInput = false;        // lines past the input limits were offered
};

class Job : public EngineObject {
public:
    Job();

    int32_t getFlag(int32_t id, uint32_t mask) override;
    int32_t setFlag(int32_t id, uint32_t mask, bool value) override;
    int32_t getInteger(int32_t id) override;
    int32_t setInteger(int32_t id, int32_t value) override;
    const char16_t* getText(int32_t id) override;
    int32_t setText(int32_t id, const char16_t* text) override;
    const char16_t* getIndexedText(int32_t id, int32_t index) override;

    // The input of a run. The job lends its input lines to the run rather
    // than copying them (the lines of a large page are the most a run holds):
    // the run gives them back with giveBackLines when it ends.
    JobInput takeInput();
    // The lines go back to the job, unless its input was started afresh or
    // added to since they were lent.
    void giveBackLines(TextLines lines, uint64_t version);
    // After a run: the lines the run read (for a file or read target) and the
    // error text of a refused run.
    void setSourceLines(std::vector<std::u16string> lines);
    void setErrorText(std::u16string text);

private:
    FlagWords flags_;
    std::map<int32_t, int32_t> integers_;
    TextValues texts_;
    // Appends a line of the input, or (`continues`) adds to the last one; false
    // once the input went past its limits.
    bool addLine(std::u16string_view line, bool continues = false);
    // Appends the lines of a text (8010).
    int32_t addText(std::u16string_view text);

    TextLines lines_;
    // The input lines as separate texts, made when the source lines (10000)
    // are first read and kept until the input changes.
    std::vector<std::u16string> indexedLines_;
    uint64_t indexedVersion_ = 0;
    std::size_t lineChars_ = 0;
    // A text given whole ended inside a line (the next one continues it), or
    // with a carriage return (a line feed opening the next one ends no line).
    bool openLine_ = false;
    bool pendingReturn_ = false;
    uint64_t linesVersion_ = 0;   // counts the changes of lines_
    bool refusedInput_ = false;
    std::vector<std::u16string> headers_;       // 8009
    std::vector<std::u16string> sourceLines_;
    bool hasSourceLines_ = false;
};
