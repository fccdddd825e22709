#pragma once
// batchwizclass2: the options stored with a target list. Its report, style
// sheet and footer files and its case-insensitive strings take precedence
// over the wizard's defaults where they are not empty (batchwizclass); the
// exclude, exclude-link, check-only-link and process-only strings and the
// user functions file exist only here. The match strings are lists separated
// by ";".
//
// There is one current instance, the options of the list open in the window;
// changing one of its texts marks the window's target list changed.

#include "foundation/strstorew.h"

#include <memory>

class JkNodeClassW;

class batchwizclass2 {
public:
    // Numbers of the texts.
    static constexpr int ReportFile = 1;
    static constexpr int CssFile = 2;
    static constexpr int ExcludeStrings = 3;
    static constexpr int FooterFile = 4;
    static constexpr int CiStrings = 5;
    static constexpr int ExcludeLinkStrings = 6;
    static constexpr int CheckOnlyLinkStrings = 7;
    static constexpr int ProcessOnlyStrings = 8;

    batchwizclass2();
    ~batchwizclass2();
    batchwizclass2(const batchwizclass2&) = delete;
    batchwizclass2& operator=(const batchwizclass2&) = delete;

    // The text of the number (1 to 8); raises an Exception for any other.
    const StrStoreW& getString(int number) const;
    // Nothing for a null text or a number outside 1 to 8. A text that differs
    // (with case) from the old one marks the window's target list changed.
    void setString(int number, const char16_t* text);
    // The eight texts, the functions file and a copy of the loaded node.
    void assign(const batchwizclass2& other);

    // Reads the options from an "options" node, keeping a copy of it.
    void loadFromNode(const JkNodeClassW& node);
    // Appends an "options" node to the parent: a copy of the loaded node
    // (when there is one) whose known attributes are set to the texts, an
    // empty text removing its attribute. 0, or -1 when no node was made.
    int saveToNode(JkNodeClassW* parent) const;

    StrStoreW functionsFile;                 // the user functions file of runs of this list
    std::unique_ptr<JkNodeClassW> loadedNode;   // the "options" node the options were read from

private:
    StrStoreW texts[8];
};

// The options of the list open in the window; null while there are none.
inline std::unique_ptr<batchwizclass2> currentListOptions;
