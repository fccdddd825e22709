// The tool jobs of the tool test engine: every document tool (kinds 1 to 5,
// 11 to 13 and 16) answers its input lines unchanged as its output. A first
// input line of the forms below asks for an answer no real tool gives on
// demand, so that the program's handling of each is tested:
//   "#failed"           the job failed (flag word 3001 bit 0x2)
//   "#missing-line"     the line count is one more than the lines given
//   "#no-count"         no line count (6002 = -1)
//   "#codepage N"       output code page N (6023), "#codepage N bom" with a byte-order mark (6024)
// Validation and link checks run as in the engine itself.

#include "engine/handles.h"
#include "engine/input.h"
#include "engine/job.h"
#include "engine/jobrunner.h"
#include "engine/valuestore.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

bool isToolKind(int32_t kind)
{
    return (kind >= 1 && kind <= 5) || (kind >= 11 && kind <= 13) || kind == 16;
}

// The number after the command's first space, 0 when none.
int32_t numberAfter(const std::u16string& line, std::size_t from)
{
    int32_t n = 0;
    for (std::size_t i = from; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i) n = n * 10 + (line[i] - u'0');
    return n;
}

class EchoResult : public EngineObject {
public:
    explicit EchoResult(std::vector<std::u16string> lines) : EngineObject(HandleKind::Result), lines_(std::move(lines))
    {
        count_ = static_cast<int32_t>(lines_.size());
        const std::u16string first = lines_.empty() ? std::u16string() : lines_.front();
        if (first == u"#failed") flags_.setWord(3001, 0x2);
        if (first == u"#missing-line") ++count_;
        if (first == u"#no-count") count_ = -1;
        if (first.starts_with(u"#codepage ")) {
            codePage_ = numberAfter(first, 10);
            byteOrderMark_ = first.ends_with(u" bom") ? 1 : 0;
        }
    }

    int32_t getFlag(int32_t id, uint32_t mask) override { return id == 3001 ? flags_.get(id, mask) : -1; }
    int32_t getInteger(int32_t id) override
    {
        switch (id) {
        case 6002: return count_;
        case 6023: return codePage_;
        case 6024: return byteOrderMark_;
        default: return -1;
        }
    }
    const char16_t* getIndexedText(int32_t id, int32_t index) override
    {
        if (id != 12000 || index < 0 || static_cast<std::size_t>(index) >= lines_.size()) return nullptr;
        return lines_[index].c_str();
    }

private:
    std::vector<std::u16string> lines_;
    FlagWords flags_;
    int32_t count_ = 0;
    int32_t codePage_ = -1;
    int32_t byteOrderMark_ = 0;
};

} // namespace

extern "C" int32_t runToolEchoJob(ZorpWindow owner, int32_t configuration, int32_t jobHandle)
{
    std::shared_ptr<EngineObject> object = Handles::find(jobHandle);
    if (!object || object->kind() != HandleKind::Job) return -1;
    auto job = std::static_pointer_cast<Job>(object);
    JobInput input;
    {
        std::lock_guard guard(job->lock());
        input = job->takeInput();
    }
    DocumentText document;
    std::u16string error;
    const int32_t status = isToolKind(input.kind) ? readInput(input, document, error) : 0;
    {
        std::lock_guard guard(job->lock());
        if (status < 0) job->setErrorText(std::move(error));
        job->giveBackLines(document.text.empty() ? std::move(input.lines) : document.text, input.linesVersion);
    }
    if (!isToolKind(input.kind)) return runJob(owner, configuration, jobHandle);
    if (status < 0) return status;
    return Handles::add(std::make_shared<EchoResult>(std::move(document.lines)));
}
