#include "engine/csssyntax.h"
#include "engine/csstables.h"

#include <gtest/gtest.h>

#include <algorithm>

// The tables written by scripts/gen_css_tables.py from Debian's mdn-data 2.0.30, the SVG
// presentation properties and the newer CSS Text and CSS Color grammars added to it.
TEST(CssTables, HoldEveryGrammarOfTheDataAndAllAreRead)
{
    EXPECT_EQ(CssTables::properties().size(), 562u);
    EXPECT_EQ(CssTables::syntaxes().size(), 319u);
    EXPECT_EQ(CssTables::descriptors().size(), 42u);
    EXPECT_EQ(CssTables::atRules().size(), 35u);
    EXPECT_EQ(CssTables::pseudos().size(), 110u);
    auto byName = [](const auto& a, const auto& b) { return std::u16string_view(a.name) < std::u16string_view(b.name); };
    EXPECT_TRUE(std::is_sorted(CssTables::properties().begin(), CssTables::properties().end(), byName));
    EXPECT_TRUE(std::is_sorted(CssTables::syntaxes().begin(), CssTables::syntaxes().end(), byName));
    EXPECT_EQ(CssGrammar::instance().unreadable(), 0u);
    EXPECT_NE(CssGrammar::instance().type(u"color"), nullptr);
    EXPECT_NE(CssGrammar::instance().descriptor(u"font-face", u"font-display"), nullptr);
}
