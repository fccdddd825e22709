/*
 * Checks ElementAttributes with gumbo_get_attribute as the reference. One page is parsed, its tree
 * is walked from the root element, and at each element both look-ups are asked for every entry of
 * knownAttributeNames. The walk must end before the output is destroyed, because the compared
 * attributes belong to it.
 */
#include "engine/elementattributes.h"

#include <gtest/gtest.h>

#include <gumbo.h>

#include <functional>
#include <string>

namespace {

void forEachElement(const GumboNode* node, const std::function<void(const GumboElement&)>& each)
{
    // Only these two node types keep their data in v.element; for text the union holds another
    // member, with no children to read.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
    each(node->v.element);
    for (unsigned i = 0; i < node->v.element.children.length; ++i)
        forEachElement(static_cast<const GumboNode*>(node->v.element.children.data[i]), each);
}

} // namespace

// Every known attribute of every element is the one libgumbo's own look-up
// finds: names in capitals, the first of two of one name, foreign attributes
// the parser renames, names that only begin like a known one.
TEST(ElementAttributes, FindWhatTheParsersLookUpFinds)
{
    const std::string page =
        "<!DOCTYPE html><html LANG=en xml:lang=en><head><title>t</title>"
        "<meta HTTP-EQUIV=refresh content=5><link rel=icon imagesrcset=a.png></head><body>"
        "<p ID=first id=second Dir=ltr>x</p><a HREF=a.html hrefx=b name=n Type=text/html>a</a>"
        "<img src=i.png ALT=\"\" usemap=#m sizes=100vw><video controls src=v.webm></video>"
        "<label for=f form=g>l</label><input list=d type=image alt=go>"
        "<table><tr><td headers=h itemref=r>c</td></tr></table><optgroup label=o></optgroup>"
        "<div ARIA-ACTIVEDESCENDANT=x aria-activedescendantx=y>d</div>"
        "<svg viewBox=\"0 0 1 1\"><a xlink:href=#s id=svg><text xml:lang=fr>s</text></a></svg>"
        "<math definitionURL=u><mi>m</mi></math></body></html>";
    GumboOutput* output = gumbo_parse(page.c_str());
    int found = 0;
    forEachElement(output->root, [&](const GumboElement& e) {
        ElementAttributes attributes(e);
        for (std::size_t i = 0; i < knownAttributeNames.size(); ++i) {
            std::string name(knownAttributeNames[i]);
            const GumboAttribute* expected = gumbo_get_attribute(&e.attributes, name.c_str());
            // Compares pointers, not values: for ID=first id=second both must give the first
            // attribute. The index doubles as enum value, so KnownAttribute has to keep the order
            // of the names.
            EXPECT_EQ(attributes[static_cast<KnownAttribute>(i)], expected) << name << " on " << e.tag;
            if (expected) ++found;
        }
    });
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    // Null equals null above, so this total keeps the test from passing when nothing is found.
    EXPECT_GE(found, static_cast<int>(knownAttributeNames.size()));
}
