#pragma once
// WordListEditor: one of the spell checker's word lists edited in a dialog:
// the words in alphabetical order, a field and Add (or Return in the field)
// for a new word, Remove (or Delete in the list) for the selected words. Add
// takes only a word the list can hold that it does not hold yet.

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

class WordListEditor : public QWidget {
public:
    // `name` prefixes the object names of the parts: name + "List",
    // name + "Word", name + "Add", name + "Remove".
    WordListEditor(const QString& name, const QString& note, const std::vector<std::u16string>& words,
                   QWidget* parent);

    // The words as the list holds them now.
    std::vector<std::u16string> words() const;

protected:
    // Delete in the list removes the selected words; Return in the field
    // adds its word (and closes no dialog).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addWord();
    void removeSelected();
    void updateButtons();

    QListWidget* list_;
    QLineEdit* word_;
    QPushButton* add_;
    QPushButton* remove_;
};
