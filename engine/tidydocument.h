#pragma once
// An HTML Tidy document owned for one use, made so that threads can make them
// at the same time.

#include <tidy/tidy.h>

struct TidyDocument {
    TidyDoc doc;
    TidyDocument();
    TidyDocument(const TidyDocument&) = delete;
    TidyDocument& operator=(const TidyDocument&) = delete;
    ~TidyDocument() { tidyRelease(doc); }
};
