#pragma once

// Categories of keys with a title per language, kept in the project
// configuration: the categories a user note can carry, and the custom
// properties the common-information page shows, in their display order.
// Reading takes the direct sub-keys of the list key in their order, whatever
// their names; each holds the string "Key" and the multilingual "Title".
// Writing replaces every sub-key by Elem0, Elem1, ...

#include "model/zub_multi_sprache.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubConfig;

class TNoteCategory
{
public:
    QString Key;
    TZubMultiSprache Title;

    // The title in the language; the key when that title is empty.
    QString GetTitle(const QString &language) const;
    void LoadFromConfig(TZubConfig &config, const QString &key);
    void SaveToConfig(TZubConfig &config, const QString &key) const;
};

class TNoteCategoryList
{
public:
    TNoteCategory *Add(std::unique_ptr<TNoteCategory> category);
    TNoteCategory *Add(const QString &key, const TZubMultiSprache &title);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // Raises the list's index error outside 0 .. Count - 1.
    TNoteCategory *Items(int index) const;
    // Empties the list and appends every key in order.
    void GetKeys(QStringList &keys) const;
    // The first category with exactly that key; -1 when none.
    int IndexOf(const QString &key) const;
    void LoadFromConfig(TZubConfig &config, const QString &key);
    void SaveToConfig(TZubConfig &config, const QString &key) const;

private:
    std::vector<std::unique_ptr<TNoteCategory>> m_items;
};

// --- the categories of user notes ----------------------------------------------------------
// Configured below "VIEWER\Notes\Category": "Enabled" switches them on, "Items"
// holds the list. Each function reads the list afresh; while categories are
// off every one behaves as if there were none.
bool NoteCategoriesEnabled(TZubConfig &config);
// Empties the strings; when enabled appends every title in the language.
void GetNoteCategoryTitles(QStringList &titles, TZubConfig &config, const QString &language);
// Empty when disabled or outside the list.
QString GetNoteCategoryKey(TZubConfig &config, int index);
// -1 when disabled or missing.
int IndexOfNoteCategory(TZubConfig &config, const QString &key);
// The title in the language (the key when it has none); "---" when disabled
// or no category has the key.
QString GetNoteCategoryTitle(TZubConfig &config, const QString &key, const QString &language);

class TAPIPluginManager;
// Whether notes can be reported back: some plug-in, asked in plug-in order,
// answers true for "RNotesPluginParam". False without a plug-in manager.
bool IsNoteReportBackEnabled(TAPIPluginManager *plugins);
