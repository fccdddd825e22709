// The order of the target list: URLs, then folders, then files; files and
// folders grouped by their folder; URLs by address, then agent and
// credentials. Local paths compare with case, as the file system names them,
// so two files whose names differ only by case stay two targets. It is a
// strict weak order, so that a list sorted by it is read back as it was saved.
#include "batchwizard/batchwiztargetclass.h"

#include "documents/fileinfoextraclass.h"
#include "foundation/textmatch.h"

namespace {

int compareWithCase(std::u16string_view a, std::u16string_view b)
{
    return a.compare(b);
}

std::u16string_view agentOf(const BatchWizTargetClass* target)
{
    return target->request->agent ? target->request->agent->view() : std::u16string_view();
}

} // namespace

int BatchWizTargetClass::getKindOrder() const
{
    if (flags & KindUrl) return 1;
    if (flags & KindFolder) return 2;
    if (flags & KindFile) return 3;
    return 0;
}

int BatchWizTargetClass::compare(const BatchWizTargetClass* a, const BatchWizTargetClass* b, unsigned options)
{
    const int kindA = a->getKindOrder();
    const int kindB = b->getKindOrder();
    if (kindA != kindB) return kindA - kindB;

    if (kindA == 2 || kindA == 3) {
        // The folder key is a cache: made on first use, so an order asked of a
        // const target still fills it.
        auto keyOf = [](const BatchWizTargetClass* t) {
            return t->openDocument ? std::u16string_view() : const_cast<BatchWizTargetClass*>(t)->getFolderKey().view();
        };
        const int byFolder = compareWithCase(keyOf(a), keyOf(b));
        return byFolder != 0 ? byFolder : compareWithCase(a->text.view(), b->text.view());
    }

    const bool noCase = (options & UrlsWithoutCase) || kindA == 0;
    int order = noCase ? TextMatch::compareNoCase(a->text.view(), b->text.view())
                       : compareWithCase(a->text.view(), b->text.view());
    // Texts alike without case are put in order by their case, unless the
    // caller asked for the order without case.
    if (order == 0 && kindA == 0 && !(options & UrlsWithoutCase)) order = compareWithCase(a->text.view(), b->text.view());
    if (order != 0 || kindA != 1) return order;
    // Ties are broken so that the order stays an order: a URL without
    // request data first, then by agent; one that sends no credentials before
    // one that does, and between two that do, by user name and password.
    if (!a->request || !b->request) return (a->request ? 1 : 0) - (b->request ? 1 : 0);
    order = compareWithCase(agentOf(a), agentOf(b));
    if (order != 0) return order;
    const bool credentialsA = a->sendsCredentials();
    const bool credentialsB = b->sendsCredentials();
    if (credentialsA != credentialsB) return credentialsA ? 1 : -1;
    if (!credentialsA) return 0;
    order = compareWithCase(a->request->userName.view(), b->request->userName.view());
    return order != 0 ? order : compareWithCase(a->request->password.view(), b->request->password.view());
}

int BatchWizTargetClass::compareTargets(const BatchWizTargetClass* a, const BatchWizTargetClass* b)
{
    return compare(a, b, 0);
}
