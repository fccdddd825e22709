#pragma once
// The main dictionaries of the program's spell checker, edited through its
// spell-check and dictionary-name services: the spelling options' part that
// needs no configuration.

#include "engine/dialogcalls.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

class DictionaryList : public QWidget {
public:
    DictionaryList(const EngineCalls& engine, QWidget* parent);

    // Hands the list to the spell checker when it was changed.
    void apply() const;

private:
    void load();
    void addDictionary();
    void removeDictionary();

    ZorpSpellCheckService spell_;
    ZorpDictionaryNameService names_;
    QListWidget* list_;
    QLineEdit* name_;
    bool changed_ = false;
};
