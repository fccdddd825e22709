#pragma once
// A recursive-descent syntax checker of ECMAScript 2023 scripts and modules.
// It reads the whole source without building a tree, reports each syntax
// error with its position and goes on at the next statement, and applies the
// early errors of strict code and of modules. With `lint` it also warns about
// assignments to undeclared names in sloppy code, code after return, throw,
// break or continue, and (with `strictComparison`) "==" and "!=".

#include "engine/jsproblems.h"

#include <string_view>

struct JsCheckOptions {
    bool module = false;
    bool functionBody = false;   // the text is a function's body (an event handler attribute)
    bool lint = false;
    bool strictComparison = false;
};

void checkJavaScript(std::u16string_view text, int32_t line, int32_t column, const JsCheckOptions& options,
                     JsProblems& problems);
