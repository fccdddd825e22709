#pragma once
// The character reference tables of HTML and XML. Each table ends with a row
// whose name is empty.

// One XML entity: the five names every XML reader knows.
struct XmlEntity {
    const char16_t* name;
    char16_t value;
};
extern const XmlEntity xmlEntityTable[6];

// The HTML 4.01 entities plus "apos", as two parallel arrays (generated).
struct HtmlEntityTable {
    const char16_t* names[254];
    char16_t values[254];
};
extern const HtmlEntityTable htmlEntityTable;

// An HTML5 named character reference that HTML 4.01 does not have: the name
// without its ';' and its value as code points "U+" and five hexadecimal
// digits, two of them separated by one space (generated). Sorted by name
// without case, a capital letter before the same small letter.
struct Html5Reference {
    const char16_t* name;
    const char16_t* valueText;
};
extern const Html5Reference html5ReferenceTable[1874];
