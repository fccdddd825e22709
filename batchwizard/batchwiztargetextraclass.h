#pragma once
// batchwiztargetextraclass: what a shown target keeps of its list view: its
// row and the model the row belongs to, the cached image index, and a copy of
// the "target" node the target was read from (so that attributes the program
// does not know survive a save). A target that is never shown has none.
//
// Deleting the extra removes the target's row, except while the program is
// closing (the run-time state's closing flag or the application ending). A
// model that goes away first leaves its extras without model.

#include "batchwizard/targetlistmodel.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class BatchWizTargetClass;
class JkNodeClassW;

class batchwiztargetextraclass {
public:
    explicit batchwiztargetextraclass(BatchWizTargetClass* target);
    ~batchwiztargetextraclass();
    batchwiztargetextraclass(const batchwiztargetextraclass&) = delete;
    batchwiztargetextraclass& operator=(const batchwiztargetextraclass&) = delete;

    // Copies the image index and its known flag only.
    void assign(const batchwiztargetextraclass& other);
    // The index of the target's picture in the image list of its model (of
    // the window's model while it has none), looked up once and cached; -1
    // when there is none. Without any model -1, and nothing is cached.
    int getImageIndex();

    TargetListRow* row = nullptr;        // the row showing the target; null when not shown
    QPointer<TargetListModel> model;     // the model the row belongs to
    uint8_t imageKnown = 0;
    int32_t imageIndex = -1;
    BatchWizTargetClass* target = nullptr;
    std::unique_ptr<JkNodeClassW> loadedNode;
};
