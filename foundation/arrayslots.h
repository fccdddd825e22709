#pragma once
// ArraySlots: the value slots of a script array, owning the values in them.
// Slots are numbered from 0 and may be empty. The slots from 0 up are held in
// a row as long as at least about half of them are filled; a slot far beyond
// them is held on its own, so that an array's memory grows with the values it
// holds, not with its highest slot number ("$a[16777215] = 1" holds one).

#include <map>
#include <vector>

class VariableStore;

class ArraySlots {
public:
    ArraySlots() = default;
    ~ArraySlots();
    ArraySlots(const ArraySlots&) = delete;
    ArraySlots& operator=(const ArraySlots&) = delete;

    // The value in the slot; null for an empty one.
    VariableStore* getPointer(unsigned index) const
    {
        if (index < row.size()) return row[index];
        const auto found = apart.find(index);
        return found == apart.end() ? nullptr : found->second;
    }
    // Puts the value (taken over) into the slot, deleting the one it held;
    // null empties the slot.
    void replacePointer(VariableStore* value, unsigned index);
    // The slots held, filled or not (what the array's memory grows with).
    unsigned getSlotCount() const { return static_cast<unsigned>(row.size() + apart.size()); }
    unsigned countUsed() const { return filled; }
    // Calls `visit(index, value)` for the filled slots in the order of their
    // numbers until it answers false; false when it was stopped so.
    template <typename Visit>
    bool forEach(Visit&& visit) const
    {
        for (unsigned i = 0; i < row.size(); ++i)
            if (row[i] && !visit(i, row[i])) return false;
        for (const auto& [index, value] : apart)
            if (!visit(index, value)) return false;
        return true;
    }
    // The source's slots, each filled one with the clone of its value.
    void copyFrom(const ArraySlots& source, VariableStore* (*clone)(const VariableStore*));

private:
    void clear();

    std::vector<VariableStore*> row;             // slots 0 to row.size() - 1
    std::map<unsigned, VariableStore*> apart;    // filled slots beyond the row
    unsigned filled = 0;
};
