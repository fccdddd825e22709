/*
 * Answers numbered questions about the stored data of one run, with the ID choosing the value and
 * an index the row. Messages are numbered from 1; arrays, structure lines, tag counts and text
 * lines from 0. An index out of range gives -1 or a null pointer. Returned texts point into this
 * object's own storage, so they end with it at the latest. Changing a message's line marks the XML
 * export as outdated, and the next question for an export line builds a new one.
 */
#include "engine/result.h"

#include "engine/messageexport.h"
#include "engine/urlresolve.h"
#include "engine/valuestore.h"

#include <algorithm>

Result::Result(ResultData data) : EngineObject(HandleKind::Result), data_(std::move(data)) {}

const Message* Result::message(int32_t number) const
{
    // Number 1 is element 0. Refusing 0 here keeps the subtraction below from going under the
    // first element.
    if (number < 1 || static_cast<std::size_t>(number) > data_.messages.size()) return nullptr;
    return &data_.messages[number - 1];
}

int32_t Result::countOf(int32_t type) const
{
    return static_cast<int32_t>(std::count_if(data_.messages.begin(), data_.messages.end(),
                                              [type](const Message& m) { return m.type == type; }));
}

const NamedArray* Result::array(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= data_.arrays.size()) return nullptr;
    return &data_.arrays[index];
}

int32_t Result::getFlag(int32_t id, uint32_t mask)
{
    FlagWords words;
    words.setWord(3000, data_.flags3000);
    words.setWord(3001, data_.flags3001);
    words.setWord(3002, data_.flags3002);
    // IDs from 3000 to 3999 are passed on even where no word was set above; others get -1.
    return id >= 3000 && id < 4000 ? words.get(id, mask) : -1;
}

int32_t Result::getInteger(int32_t id)
{
    switch (id) {
    case 6000: return countOf(TypeError);
    case 6001: return countOf(TypeWarning);
    // Sets a run without output (-1) apart from one whose output has no lines (0).
    case 6002: return data_.output.present ? static_cast<int32_t>(data_.output.lines.size()) : -1;
    case 6003: return static_cast<int32_t>(data_.messages.size());
    case 6004: return static_cast<int32_t>(data_.structure.size());
    case 6006: return static_cast<int32_t>(data_.tagCounts.size());
    case 6007: return countOf(TypeMessage);
    case 6008: return countOf(TypeComment);
    case 6009: return data_.misspellings;
    case 6020: return data_.repeatedWords;
    case 6023: return data_.output.codePage;
    case 6024: return data_.output.byteOrderMark ? 1 : 0;
    case 6005:
    case 6021: return 0;
    default: return -1;
    }
}

int32_t Result::setInteger(int32_t id, int32_t value)
{
    // The two marks are accepted but not stored, and reading them back gives 0 whatever was set.
    return id == 6005 || id == 6021 ? 0 : -1;
}

int32_t Result::getIndexedInteger(int32_t id, int32_t index)
{
    // Taking the member as a parameter lets one range check serve all three columns of the tag
    // table.
    auto row = [&](auto member) -> int32_t {
        if (index < 0 || static_cast<std::size_t>(index) >= data_.tagCounts.size()) return -1;
        return data_.tagCounts[index].*member;
    };
    auto structure = [&](auto member) -> int32_t {
        if (index < 0 || static_cast<std::size_t>(index) >= data_.structure.size()) return -1;
        return data_.structure[index].*member;
    };
    switch (id) {
    case 15006: return row(&TagCount::start);
    case 15007: return row(&TagCount::end);
    case 15009: return row(&TagCount::used);
    case 15008: return array(index) ? static_cast<int32_t>(array(index)->size()) : -1;
    case 15010: return structure(&StructureLine::line);
    case 15011: return structure(&StructureLine::column);
    case 15016: return index == 0 ? data_.output.changedCount : -1;
    default: break;
    }
    // From here on the index is a message number counted from 1, unlike the 0-based rows above.
    const Message* m = message(index);
    if (!m) return -1;
    switch (id) {
    case 15000: return m->type;
    case 15001: return m->line;
    case 15002: return m->character;
    case 15003: return m->length;
    case 15005:
    case 15014: return 0;   // no numbered configuration flag governs a message
    case 15013: return static_cast<int32_t>(m->flags);
    case 15015: return m->id;
    case 15017: return 1;
    default: return -1;
    }
}

int32_t Result::setIndexedInteger(int32_t id, int32_t index, int32_t value)
{
    // The lookup also proves the number valid for the direct access that follows.
    if (id != 15001 || !message(index)) return -1;
    data_.messages[index - 1].line = value;
    // The export contains line numbers, so the one already built no longer agrees with the
    // messages.
    exportCurrent_ = false;
    return 0;
}

int32_t Result::getKeyedInteger(int32_t id, const std::u16string& key)
{
    if (id != 23000) return -1;
    for (std::size_t i = 0; i < data_.arrays.size(); ++i)
        if (data_.arrays[i].name == key) return static_cast<int32_t>(i);
    return -1;
}

int32_t Result::getArrayInteger(int32_t id, int32_t index, int32_t element)
{
    const NamedArray* a = array(index);
    // A text array is refused here and answers only through the text counterpart, so the integer
    // list is read for numeric arrays alone.
    if (id != 45000 || !a || !a->numeric || element < 0 || static_cast<std::size_t>(element) >= a->size())
        return -1;
    return a->integers[element];
}

const char16_t* Result::getText(int32_t id)
{
    if (id == 9005) return data_.note.c_str();
    return nullptr;
}

int32_t Result::setText(int32_t id, const char16_t* text)
{
    if (id != 9004) return -1;
    // A null pointer clears the base; links asked for later are resolved against the new value.
    base_ = text ? text : u"";
    return 0;
}

const char16_t* Result::getIndexedText(int32_t id, int32_t index)
{
    if (id == 12002)
        return index >= 0 && static_cast<std::size_t>(index) < data_.structure.size()
                   ? data_.structure[index].text.c_str() : nullptr;
    if (id == 12003)
        return index >= 0 && static_cast<std::size_t>(index) < data_.tagCounts.size()
                   ? data_.tagCounts[index].name.c_str() : nullptr;
    if (id == 12005) {
        if (!exportCurrent_) {
            // A new export is added and the older ones are kept, so pointers already handed out
            // remain valid. Each line change followed by a question therefore adds one list for
            // the life of the object.
            exports_.push_back(std::make_unique<std::vector<std::u16string>>(
                exportMessages(data_.messages, data_.note)));
            exportCurrent_ = true;
        }
        // There is a last export at this point: the flag starts false and is set only after one
        // has been added.
        const auto& lines = *exports_.back();
        return index >= 0 && static_cast<std::size_t>(index) < lines.size() ? lines[index].c_str() : nullptr;
    }
    if (id == 12000)
        return index >= 0 && static_cast<std::size_t>(index) < data_.output.lines.size()
                   ? data_.output.lines[index].c_str() : nullptr;
    const Message* m = message(index);
    if (!m) return nullptr;
    if (id == 12001) return m->text.c_str();
    if (id == 12004) return m->category.c_str();
    return nullptr;   // 12006: no separate match text
}

const char16_t* Result::getArrayText(int32_t id, int32_t index, int32_t element)
{
    const NamedArray* a = array(index);
    if (id != 20000 || !a || a->numeric || element < 0 || static_cast<std::size_t>(element) >= a->size())
        return nullptr;
    return a->texts[element].c_str();
}

const char16_t* Result::getKeyedText(int32_t id, const std::u16string& key)
{
    if (id != 42001) return nullptr;
    // Held in a member so that the pointer outlasts the call. The next question of this kind
    // overwrites it, so a caller who needs both answers has to copy the first.
    lastAbsolute_ = resolveUrl(base_, key);
    return lastAbsolute_.c_str();
}
