#pragma once
// A document's lines kept as one text: each line followed by "\n", and where
// each line starts. The markup scan reads the text as it stands, so a job's
// input is not joined once more for it; a line is a view into the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // The line, without its "\n".
    std::u16string_view operator[](std::size_t line) const
    {
        const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
        return std::u16string_view(text_).substr(starts_[line], end - 1 - starts_[line]);
    }
    std::u16string_view back() const { return (*this)[size() - 1]; }
    // Every line followed by "\n".
    const std::u16string& text() const { return text_; }
    const std::vector<std::size_t>& starts() const { return starts_; }

    void reserve(std::size_t characters) { text_.reserve(characters); }
    void push_back(std::u16string_view line)
    {
        starts_.push_back(text_.size());
        text_ += line;
        text_ += u'\n';
    }
    // Adds to the last line (makes the first one when there is none).
    void extendLast(std::u16string_view more)
    {
        if (starts_.empty()) return push_back(more);
        text_.pop_back();
        text_ += more;
        text_ += u'\n';
    }
    void clear()
    {
        text_.clear();
        starts_.clear();
    }
    std::vector<std::u16string> toVector() const;
    static TextLines of(const std::vector<std::u16string>& lines);
    // The lines of a text taken over: every "\n" ends a line, and so does
    // the text's end (an empty text is one empty line).
    static TextLines ofText(std::u16string text);

private:
    std::u16string text_;
    std::vector<std::size_t> starts_;
};
