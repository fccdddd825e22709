/*
 * Keeps flag words and texts in maps by id; reading an id that was never set gives 0, null or an
 * empty text and adds no entry.
 */
#include "engine/valuestore.h"

int32_t FlagWords::get(int32_t id, uint32_t mask) const
{
    uint32_t w = word(id);
    // The top bit is dropped to keep the result from being negative: 0x80000005 reads as 5.
    if (mask == 0) return static_cast<int32_t>(w & 0x7fffffffu);
    return (w & mask) ? 1 : 0;
}

void FlagWords::set(int32_t id, uint32_t mask, bool value)
{
    uint32_t& w = words_[id];
    w = value ? (w | mask) : (w & ~mask);
}

uint32_t FlagWords::word(int32_t id) const
{
    auto it = words_.find(id);
    return it == words_.end() ? 0 : it->second;
}

const char16_t* TextValues::get(int32_t id) const
{
    auto it = current_.find(id);
    return it == current_.end() ? nullptr : it->second->c_str();
}

void TextValues::set(int32_t id, std::u16string text)
{
    auto& slot = current_[id];
    // An equal text keeps its string, so repeated sets of one value do not make retired_ grow.
    if (slot && *slot == text) return;
    // Moving the pointer leaves the string where it is, so addresses that get returned earlier
    // still hold.
    if (slot) retired_.push_back(std::move(slot));
    slot = std::make_unique<std::u16string>(std::move(text));
}

std::u16string TextValues::value(int32_t id) const
{
    const char16_t* t = get(id);
    return t ? std::u16string(t) : std::u16string();
}

std::vector<int32_t> TextValues::ids() const
{
    std::vector<int32_t> out;
    for (const auto& [id, text] : current_) out.push_back(id);
    return out;
}
