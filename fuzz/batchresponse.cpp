// Harness: a response that a batch run downloaded, as the run reads it. The
// input up to its first line feed is the Content-Type, the rest the body. The
// Content-Type gives the media type (checked against a list of media types as
// for a followed link), the charset and the kind of document (HTML, style
// sheet or script; a plain-text response by the address's extension); the
// body goes to an engine job as lines decoded by that charset, or by
// detection without one, as the run gives a downloaded target to the
// validator. The first byte's low bit also runs the job (validation of
// its kind: 6 a page, 10 a style sheet, 14 a script).

#include "app/enginebinding.h"
#include "batchjob/targetdownload.h"
#include "batchwizard/batchwiztargetclass.h"
#include "documents/enginejobs.h"
#include "documents/webresponsetexts.h"
#include "foundation/strstorew.h"
#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program reaches the engine through its entry table; here the
    // engine is linked in.
#define ZORP_BIND_ENTRY(name) zorpDll.name = &::name;
    ZORP_ENGINE_EXPORTS(ZORP_BIND_ENTRY)
#undef ZORP_BIND_ENTRY
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::size_t end = input.bytes.find('\n');
    const std::u16string contentType = fromUtf8(input.bytes.substr(0, end));
    const std::string body(end == std::string_view::npos ? std::string_view() : input.bytes.substr(end + 1));

    const StrStoreW mediaType(mediaTypeOf(contentType));
    mediaType.findInCommaList(u"text/html,application/xhtml+xml,text/css", 1);
    StrStoreW charset;
    charset.setCharsetFromText(StrStoreW(std::u16string_view(contentType)).getText());
    StrStoreW::charsetToCodePage(charset.getText());
    const uint32_t kind = TargetDownload::responseKind(contentType, u"http://127.0.0.1/sheet.css");

    const int32_t job = ZorpGetNewHandle(2);
    ZorpSetInteger(job, 5001, kind == BatchWizTargetClass::StyleSheetResponse ? 10
                              : kind == BatchWizTargetClass::ScriptResponse   ? 14
                                                                              : 6);
    SetJobInputText(std::make_unique<std::string>(body), job, charset.getText(), 0);
    ZorpSetStringW(job, 8000, u"http://127.0.0.1/page.html");
    if (input.choice & 1) {
        const int32_t result = ZorpRunJob(0, EngineFuzz::configuration(), job, 0);
        if (result >= 0) {
            EngineFuzz::readMessages(result);
            ZorpFreeHandle(result, 0);
        }
    }
    ZorpFreeHandle(job, 0);
    return 0;
}
