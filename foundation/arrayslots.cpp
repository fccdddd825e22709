#include "foundation/arrayslots.h"

#include "foundation/variablestore.h"

namespace {

// Empty slots the row may hold besides twice its filled ones.
constexpr unsigned RowSlack = 16;

} // namespace

ArraySlots::~ArraySlots()
{
    clear();
}

void ArraySlots::clear()
{
    for (VariableStore* value : row) delete value;
    for (const auto& [index, value] : apart) delete value;
    row.clear();
    apart.clear();
    filled = 0;
}

void ArraySlots::replacePointer(VariableStore* value, unsigned index)
{
    // The row takes the slot while it stays at least about half filled; the
    // slots held apart that it then reaches move into it.
    if (value && index >= row.size() && index <= 2 * filled + RowSlack) {
        row.resize(static_cast<std::size_t>(index) + 1, nullptr);
        for (auto it = apart.begin(); it != apart.end() && it->first <= index; it = apart.erase(it))
            row[it->first] = it->second;
    }
    VariableStore** slot = nullptr;
    if (index < row.size()) {
        slot = &row[index];
    } else {
        const auto found = apart.find(index);
        if (found == apart.end()) {
            if (value) {
                apart.emplace(index, value);
                ++filled;
            }
            return;
        }
        if (!value) {
            delete found->second;
            apart.erase(found);
            --filled;
            return;
        }
        slot = &found->second;
    }
    if (*slot == value) return;
    if (*slot) {
        delete *slot;
        --filled;
    }
    *slot = value;
    if (value) ++filled;
}

void ArraySlots::copyFrom(const ArraySlots& source, VariableStore* (*clone)(const VariableStore*))
{
    if (&source == this) return;
    clear();
    // Exactly the source's row: slack here would make every copy of a copy larger.
    row.reserve(source.row.size());
    for (const VariableStore* value : source.row) {
        row.push_back(value ? clone(value) : nullptr);
        if (value) ++filled;
    }
    for (const auto& [index, value] : source.apart) {
        apart.emplace_hint(apart.end(), index, clone(value));
        ++filled;
    }
}
