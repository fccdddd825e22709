#pragma once
// SpellSetupDialog: the spell checker's own options, one check box for each
// option bit: the ignore rules, live spelling and dual capitals; and the
// user's added and excluded words. OK writes the boxes into the checker's
// options (other bits kept), gives it the two lists and writes their files;
// Cancel changes nothing. The spelling options of the validator engine open
// it with their set-up button.

#include <QDialog>

#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class SpellChecker;
class WordListEditor;

class SpellSetupDialog : public QDialog {
public:
    SpellSetupDialog(QWidget* owner, SpellChecker& checker);

    // The box of an option bit, or null.
    QCheckBox* box(uint32_t option) const;

    void accept() override;

private:
    SpellChecker& checker_;
    std::vector<std::pair<uint32_t, QCheckBox*>> boxes_;
    WordListEditor* added_;
    WordListEditor* excluded_;
};
