// StrStoreExW: making, copying and destroying, extra strings and clearing.

#include "foundation/strstoreexw.h"

namespace {

StrStoreW* cloneExact(const StrStoreW* text)
{
    return new StrStoreW(*text, StrStoreW::ExactCapacity);
}

// A child's own children are copied the same way, since the copy constructor comes back here
// through copyMembersFrom, so the copy shares no nested string with the source.
StrStoreExW* cloneChild(const StrStoreExW* child)
{
    return new StrStoreExW(*child, StrStoreW::ExactCapacity);
}

SpecificLocationW* cloneLocation(const SpecificLocationW* location)
{
    return SpecificLocationW::clone(*location);
}

// The target becomes a deep copy of the source array, or none without one.
template <typename T, typename Clone>
void copyArray(std::unique_ptr<PointerArrayManagerT<T>>& target, const std::unique_ptr<PointerArrayManagerT<T>>& source,
               Clone clone, unsigned limit)
{
    if (!source) {
        target.reset();
        return;
    }
    if (!target) target = std::make_unique<PointerArrayManagerT<T>>();
    target->copyFrom(*source, clone, limit);
}

} // namespace

StrStoreExW::StrStoreExW() = default;

StrStoreExW::StrStoreExW(const StrStoreExW& other) : StrStoreW(other)
{
    copyMembersFrom(other);
}

// The base part is built first, so length already holds the copied text's length when
// copyMembersFrom uses it to limit the location list.
StrStoreExW::StrStoreExW(const StrStoreExW& other, flags_t flags) : StrStoreW(other, flags)
{
    copyMembersFrom(other);
}

StrStoreExW::~StrStoreExW()
{
    // The owner pointer is left alone: it is a plain pointer that this class copies and clears but
    // does not delete.
    firstLocation.reset();
    spareLocation.reset();
    locationList.reset();
    extraStrings.reset();
    children.reset();
    intList.reset();
}

StrStoreExW& StrStoreExW::operator=(const StrStoreExW& other)
{
    if (this == &other) return *this;
    // The text must come first because copyMembersFrom reads the new length. With 5 characters
    // copied, its location limit is 6, for positions 0 to 5.
    StrStoreW::operator=(other);
    copyMembersFrom(other);
    return *this;
}

// Everything but the text and the spare location. The location list keeps at
// most the positions 0 to the length.
void StrStoreExW::copyMembersFrom(const StrStoreExW& other)
{
    intList = other.intList ? std::make_unique<IntStoreW>(*other.intList) : nullptr;
    copyArray(children, other.children, cloneChild, 0);
    copyArray(extraStrings, other.extraStrings, cloneExact, 0);
    ownerPointer = other.ownerPointer;
    readCursor = other.readCursor;
    indexNumber = other.indexNumber;
    ownerNumber = other.ownerNumber;
    copyArray(locationList, other.locationList, cloneLocation, length + 1);
    if (!other.firstLocation) {
        if (firstLocation) spareLocation = std::move(firstLocation);
        return;
    }
    // An object already at hand is reused before a new one is made: first the current location,
    // then the spare.
    if (!firstLocation) firstLocation = spareLocation ? std::move(spareLocation) : std::make_unique<SpecificLocationW>();
    *firstLocation = *other.firstLocation;
}

void StrStoreExW::dropLocationData()
{
    // Without the test, a second call in a row would move null over the spare and lose it.
    if (firstLocation) spareLocation = std::move(firstLocation);
    locationList.reset();
}

void StrStoreExW::setLocation(unsigned index, const SpecificLocationW& location)
{
    // The copy is made before anything moves, because the argument may be this string's own first
    // location or spare, which the steps below move or delete.
    std::unique_ptr<SpecificLocationW> copy(SpecificLocationW::clone(location));
    if (index == 0) {
        spareLocation = std::move(firstLocation);
        firstLocation = std::move(copy);
        return;
    }
    if (!locationList) locationList = std::make_unique<PointerArrayManagerT<SpecificLocationW>>();
    // The array owns the copy once it answers true; otherwise the unique_ptr still holds the copy
    // and deletes it.
    if (locationList->replacePointer(copy.get(), index, true)) copy.release();
}

StrStoreW* StrStoreExW::getExtraString(unsigned number) const
{
    return extraStrings ? extraStrings->getPointer(number) : nullptr;
}

void StrStoreExW::setExtraString(int number, const StrStoreW& text)
{
    // A negative number would turn into a huge index in the cast below, -1 into 4294967295.
    if (number < 0) return;
    std::unique_ptr<StrStoreW> copy(new StrStoreW(text, ExactCapacity));
    if (!extraStrings) extraStrings = std::make_unique<PointerArrayManagerT<StrStoreW>>();
    if (extraStrings->replacePointer(copy.get(), static_cast<unsigned>(number), true)) copy.release();
}

void StrStoreExW::clear(bool deep)
{
    dropLocationData();
    // The base class name is needed: a plain clear() would find this method again and recurse
    // without end.
    StrStoreW::clear();
    if (deep) {
        if (intList) *intList = IntStoreW();
        if (extraStrings) extraStrings->clearArray();
        if (children) children->clearArray();
    }
    ownerNumber = 0;
    ownerPointer = nullptr;
    readCursor = 0;
    indexNumber = 0;
}

StrStoreExW* StrStoreExW::clone(const StrStoreExW* source)
{
    return source ? new StrStoreExW(*source) : nullptr;
}
