#pragma once
// ticlass: one item of an inserter's configuration file (one "tag" element),
// with its per-line texts (ticlass::tiextraclass). The reader fills the
// fields from the element's attributes and then applies the defaults; the
// menus and the item click read them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QIcon;
class QMenu;
class QMenuBar;
class QObject;

class ticlass {
public:
    // Item flags.
    static constexpr int32_t NewLine = 0x1;           // a new line after the start text
    static constexpr int32_t KeepCase = 0x2;
    static constexpr int32_t Separator = 0x4;
    static constexpr int32_t ClosesInserter = 0x8;
    static constexpr int32_t KeepCaseToo = 0x10;      // read as KeepCase
    static constexpr int32_t KeepCaseInXhtml = 0x20;
    static constexpr int32_t SelfClosingInXhtml = 0x40;
    static constexpr int32_t SpaceBefore = 0x80;      // also: "-->>" separates the submenu levels
    static constexpr int32_t Utf8CodePage = 0x100;

    // Commands.
    static constexpr int32_t InsertCommand = 0;
    static constexpr int32_t EditCommand = 1;
    static constexpr int32_t ReloadCommand = 2;

    // The texts put before and after each line of a wrapped selection.
    class tiextraclass {
    public:
        std::u16string prependEachLine;
        std::u16string appendEachLine;
    };

    std::u16string menu;
    std::u16string insertText;
    std::u16string hint;
    int32_t flags = 0;
    int32_t image = 0;
    std::unique_ptr<tiextraclass> extra;
    int32_t command = 0;
    std::u16string caption;
    std::optional<std::u16string> shiftText;
    std::optional<std::u16string> submenu;

    // The defaults after reading; escapes of the insert and per-line texts
    // are decoded first. A separator's caption is "-"; an empty caption
    // becomes the insert text without TAB, CR and BS (its "&" doubled, so it
    // never shows as a mnemonic); an empty hint the caption without "|".
    void applyDefaults(bool captionGiven, bool menuGiven);
    // "\\" a backslash, "\b" BS, "\r" CR, "\t" TAB; a backslash before any
    // other character stays with it, one at the very end stays.
    static std::u16string decodeEscapes(std::u16string_view text);

    // True when the item wraps each line of a selection.
    bool wrapsLines() const
    {
        return extra && (!extra->prependEachLine.empty() || !extra->appendEachLine.empty());
    }
    // The hint with "&" doubled (made on first use).
    const std::u16string& displayHint() const;
    // The caption, after a bullet and a blank when the item has a shift text.
    std::u16string getMenuCaption() const;
    // The display hint, then for a shift text "(SHIFT prepends "...")".
    std::u16string getMenuHint() const;
    // The submenu path; raises when the item has none.
    const std::u16string& GetSubmenuStrStore() const;

    // The stock picture of an image number (null: none).
    using ImageSource = std::function<QIcon(int32_t image)>;
    // Builds the bar's menus from the items, in order: a menu per "menu"
    // caption, submenus along the path, separators, items (the action's data
    // is the item) and submenus decorated by caption-less items. Raises
    // without a bar or a list.
    static void ConstructMenu2(QMenuBar* bar, const std::vector<std::unique_ptr<ticlass>>* items,
                               const ImageSource& images);
    // The submenu at the end of the path below the menu, made where missing;
    // the menu itself for an empty path.
    static QMenu* findOrAddSubmenu(QMenu* menu, std::u16string_view path, const ticlass& item);
    // The item an action of an inserter menu stands for, or null.
    static ticlass* fromAction(const QObject* action);

private:
    mutable std::optional<std::u16string> displayHint_;
};
