// The regular-expression built-ins matchRegEx and replaceRegEx.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"
#include "script/regexlayer.h"

void InterpreterW::processMatchRegEx(BuiltinCall& call)
{
    withPlace(u"2011071700", [&] {
        static constexpr char16_t context[] = u" for matchRegEx()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        // The index of the left parenthesis just taken is kept, because the cursor will have moved
        // on when a match needs its partner.
        const unsigned open = p.cursor - 1;
        PooledString pattern(*this);
        PooledString subject(*this);
        getStringArgument(*pattern, p);
        if (p.hasError() || !p.expectComma(context)) return;
        const std::int32_t flags = getIntArgument(p);
        if (p.hasError()) return;
        // Subjects are counted from 1, so a match on the second answers 2. If none matches,
        // intAnswer is not written here.
        for (std::int32_t number = 1; p.acceptComma(); ++number) {
            getStringArgument(*subject, p);
            if (p.hasError()) return;
            if (!RegEx::isMatch(pattern->view(), flags, subject->view())) continue;
            // The remaining subjects are skipped unevaluated.
            Token* parenthesis = p.getToken(open);
            // The partner index leads straight behind the call. Without one, skipBlock walks on
            // from the current subject, which works because the cursor is still inside the call's
            // own parentheses.
            if (parenthesis->has(Token::PARTNER)) p.cursor = static_cast<unsigned>(parenthesis->value) + 1;
            else p.skipBlock(u')', u'(');
            if (!p.hasError()) call.intAnswer = number;
            return;
        }
        if (p.hasError()) return;
        p.expectRightParenthesis(context);
    });
}

void InterpreterW::processReplaceRegEx(BuiltinCall& call)
{
    withPlace(u"2011071700", [&] {
        static constexpr char16_t context[] = u" for replaceRegEx()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        processExpression(call.value, p, true);
        if (p.hasError()) return;
        // The subject is converted in place and text refers to it inside the answer, so call.value
        // must not be overwritten until the replacing is done.
        StrStoreW& text = *call.value.convertToString();
        PooledValue pattern(*this);
        PooledValue replacement(*this);
        if (!p.expectComma(context)) return;
        processExpression(*pattern, p, true);
        if (p.hasError() || !p.expectComma(context)) return;
        processExpression(*replacement, p, true);
        if (p.hasError()) return;
        // The flags are optional and stay 0 when no fourth argument follows.
        std::int32_t flags = 0;
        if (p.acceptComma()) {
            flags = getIntArgument(p);
            if (p.hasError()) return;
        }
        // The loop asks about a stop request between matches.
        const std::optional<std::u16string> replaced =
            RegEx::replaceAll(pattern->convertToString()->view(), flags, text.view(),
                              replacement->convertToString()->view(), MaxTextLength,
                              [&] { return stopRequested(p, 0); });
        // An error that is already set goes first, so a missing result is reported as too long
        // only when nothing else explains it.
        if (p.hasError()) return;
        if (!replaced) {
            p.setErrorWithSource(2026121608, u"text too long");
            return;
        }
        // The result is a separate string, so the subject that text refers to can now be
        // overwritten.
        call.value.setString(replaced->c_str(), static_cast<int>(replaced->size()));
        // Checked last: a missing right parenthesis is reported after the answer has been stored.
        p.expectRightParenthesis(context);
    });
}
