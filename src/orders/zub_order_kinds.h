#pragma once

// The order kinds an order header can carry (B_ART): an order, an enquiry, a
// quotation request or whatever kinds the project configures below
// "DATABASE\Bestellung\BestellTypen". The list is read from the configuration
// every time it is needed: load, read, free.

#include "model/zub_multi_sprache.h"

#include <QString>

#include <memory>
#include <vector>

class TZubConfig;

// One order kind: the number stored in B_ART, whether it is preselected for a
// new order, and its caption per language.
class TBestellTyp
{
public:
    int Nr = 0;
    bool Checked = false;
    TZubMultiSprache Texte;
};

class TBestellTypen
{
public:
    // The configured kinds in the order the configuration lists them; without
    // any, the three built-in kinds with their translated captions.
    // "DATABASE\Bestellung\BestellArt" preselects a built-in kind by its list
    // index (3 or more raises the list's index error); a negative value is
    // removed from the configuration.
    void Load(TZubConfig &config);

    int Count() const { return int(m_items.size()); }
    // An index outside the list raises the list's index error.
    TBestellTyp *GetItem(int index) const;
    // The first preselected kind; -1 when none is.
    int DefaultIndex() const;
    void Clear() { m_items.clear(); }

private:
    TBestellTyp *Add(int nr, bool checked);

    std::vector<std::unique_ptr<TBestellTyp>> m_items;
};

// The caption in the language of the kind whose number the text holds (the
// last such kind); empty for a text that is no whole number, an unknown
// number or a language the kind lacks.
void GetOrderKindCaption(
    TZubConfig &config, const QString &number, const QString &language, QString &caption);
// The list index (not the number) of the last kind that has the caption in
// any of its languages, compared exactly; -1 when none has.
int FindOrderKindByCaption(TZubConfig &config, const QString &caption);
