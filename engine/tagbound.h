#pragma once
// The copy of a page that the markup libraries read (libgumbo's HTML parser,
// HTML Tidy, libxml2). Each of them compares every attribute of a tag with the
// ones before it, so that a tag with tens of thousands of attributes takes
// them many seconds, and a megabyte of them hours. In the copy, what a tag
// holds past EngineLimits::maxTagAttributes attributes is written as spaces,
// keeping every line and column.
//
// Which text is a tag depends on how a reader tokenizes the page (a tag in a
// comment, a script or an attribute value is text to one reader and a tag to
// another), so every tag that any of them could read anywhere is counted, by
// the rules of the HTML parser and of Tidy (XML's tags, stricter, are read
// alike by the first).

#include <cstdint>
#include <string>

struct TagBound {
    std::string copy;          // the page as the libraries get it
    bool cut = false;          // some tag was cut in the copy
    bool unbounded = false;    // no copy could be made safe: the libraries must not read the page
    int32_t line = 0;          // 1-based line and code point column of the first tag over the bound
    int32_t column = 0;
};

// `utf8` is the page; the copy equals it when no tag is over the bound.
TagBound boundTags(std::string utf8);
