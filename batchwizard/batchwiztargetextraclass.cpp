/*
 * Ties a target to its row in the list view: destroying the extra takes the row out of its model,
 * and the image index is looked up on first demand and then kept.
 */
#include "batchwizard/batchwiztargetextraclass.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwiztargetclass.h"
#include "foundation/jknodeclassw.h"

#include <QCoreApplication>

namespace {

// While the program ends its windows may already be gone.
bool programClosing()
{
    return (prg && prg->runState && prg->runState->closing) || QCoreApplication::closingDown();
}

} // namespace

batchwiztargetextraclass::batchwiztargetextraclass(BatchWizTargetClass* target) : target(target) {}

batchwiztargetextraclass::~batchwiztargetextraclass()
{
    if (row && model && !programClosing()) model->deleteRow(row);
}

void batchwiztargetextraclass::assign(const batchwiztargetextraclass& other)
{
    imageKnown = other.imageKnown;
    imageIndex = other.imageIndex;
}

int batchwiztargetextraclass::getImageIndex()
{
    if (imageKnown) return imageIndex;
    TargetListModel* images = model ? model.data() : windowTargetListModel;
    // Leaves before imageKnown is set, so a later call with a model tries again; a -1 found by the
    // lookup below is kept.
    if (!images || !target) return -1;
    imageKnown = 1;
    imageIndex = -1;
    imageIndex = images->images().lookUp(*target);
    return imageIndex;
}
