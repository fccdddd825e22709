// Targets made from a text or a request, and the default limit-to text.
#include "batchwizard/batchwiztargetclass.h"

#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/targetlistmodel.h"
#include "documents/documentlist.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/char16.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

#include <filesystem>

namespace {

bool folderExists(const char16_t* path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(toUtf8(TextMatch::view(path)), ignored);
}

bool isWebAddress(const char16_t* text)
{
    const std::u16string_view t = TextMatch::view(text);
    return TextMatch::startsWith(t, u"http:", true) || TextMatch::startsWith(t, u"https:", true);
}

// A link found on the parent's page: a web address gets request data of its
// own with the parent's agent, language and (as referrer) address, and the
// parent's credentials only below the folder of the parent's address; a local
// path found on a local page becomes a file or folder. A local path found on
// a web page gets no kind: a remote page never makes the run read local files.
void makeFollowedLink(BatchWizTargetClass& target, const char16_t* text, BatchWizTargetClass& parent)
{
    target.text.setString(text);
    target.text.removeFragment();
    target.parent = &parent;
    target.copySettings(&parent, BatchWizTargetClass::CopyLimits | BatchWizTargetClass::CopySwitches);
    const char16_t* address = target.text.getText();
    if (isWebAddress(address)) {
        target.request = std::make_unique<fileinfoextraclass>();
        fileinfoextraclass& request = *target.request;
        request.inheritSettings(parent.request.get(),
                                fileinfoextraclass::InheritAgent | fileinfoextraclass::InheritReferrer);
        request.url = target.text;
        if (parent.sendsCredentials() && startsWithBasePath(parent.request->url.getText(), address, 1))
            request.inheritSettings(parent.request.get(), fileinfoextraclass::InheritCredentials);
        target.flags |= BatchWizTargetClass::KindUrl;
    } else if (PathProcessorW::isDrivePath(address, 1) && !(parent.flags & BatchWizTargetClass::KindUrl)) {
        const bool folder = PathProcessorW::isFolderPath(address) || folderExists(address);
        target.flags |= folder ? BatchWizTargetClass::KindFolder : BatchWizTargetClass::KindFile;
    }
}

} // namespace

BatchWizTargetClass* BatchWizTargetClass::createTarget(BatchTargetOwner* owner, const char16_t* text,
                                                        BatchWizTargetClass* parent, unsigned how)
{
    if (!text) return nullptr;
    if ((how & FollowedLink) && !parent) return nullptr;
    auto target = std::make_unique<BatchWizTargetClass>(owner);
    if (!(how & WithoutExtra)) target->ensureExtra().model = windowTargetListModel;
    if (how & FollowedLink) {
        makeFollowedLink(*target, text, *parent);
        return target.release();
    }
    target->text.setString(text);
    if (how & ProbeFolder) {
        target->flags |= folderExists(text) ? KindFolder : KindFile;
    } else if (how & File) {
        target->flags |= KindFile;
    } else if (how & Folder) {
        target->flags |= KindFolder | ((how & WithSubfolders) ? IncludeSubfolders : 0);
    } else if (how & Url) {
        target->request = std::make_unique<fileinfoextraclass>();
        target->request->url.setString(text);
        target->flags |= KindUrl;
    }
    return target.release();
}

BatchWizTargetClass* BatchWizTargetClass::createTarget(BatchTargetOwner* owner,
                                                        std::unique_ptr<fileinfoextraclass> request, unsigned how)
{
    if (!request) return nullptr;
    auto target = std::make_unique<BatchWizTargetClass>(owner);
    if (!(how & WithoutExtra)) target->ensureExtra().model = windowTargetListModel;
    target->text = request->url;
    target->request = std::move(request);
    target->flags |= KindUrl;
    return target.release();
}

StrStoreW& BatchWizTargetClass::getDefaultLimitTo(StrStoreW& out, const char16_t* base) const
{
    out.clear();
    const StrStoreW from(base ? base : text.getText());
    if (flags & KindUrl)
        PathProcessorW::resolveRelativeUrl(out, from.getText(), u"./",
                                           PathProcessorW::UrlMode | PathProcessorW::BaseIsDocument);
    else if (flags & KindFile)
        PathProcessorW::resolveRelativeUrl(out, from.getText(), u"./",
                                           PathProcessorW::PathMode | PathProcessorW::BaseIsDocument);
    else if (flags & KindFolder)
        PathProcessorW::resolveRelativeUrl(out, from.getText(), u"./", PathProcessorW::PathMode);
    return out;
}
