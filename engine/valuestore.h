#pragma once
// The values a handle holds, addressed by numeric id: 32-bit flag words,
// integers and texts. Texts handed out stay valid until the store is destroyed,
// also when the value is replaced meanwhile (the caller copies them later).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FlagWords {
public:
    // Non-zero mask: exactly 1 when a masked bit is set, else 0; mask 0: the word.
    int32_t get(int32_t id, uint32_t mask) const;
    void set(int32_t id, uint32_t mask, bool value);
    uint32_t word(int32_t id) const;
    void setWord(int32_t id, uint32_t word) { words_[id] = word; }
    const std::map<int32_t, uint32_t>& all() const { return words_; }

private:
    std::map<int32_t, uint32_t> words_;
};

class TextValues {
public:
    // Null when the id was never set.
    const char16_t* get(int32_t id) const;
    void set(int32_t id, std::u16string text);
    bool has(int32_t id) const { return current_.count(id) != 0; }
    std::u16string value(int32_t id) const;
    std::vector<int32_t> ids() const;

private:
    std::map<int32_t, std::unique_ptr<std::u16string>> current_;
    std::vector<std::unique_ptr<std::u16string>> retired_;
};
