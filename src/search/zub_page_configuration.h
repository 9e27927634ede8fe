#pragma once

// The search window's tab pages as a list kept in the project configuration
// (DATABASE\Suche\AvailSearches): one element per page with its page id and a
// multilingual title, the default list built from the viewer's switches, and
// the availability of a page type by the database version.

#include "model/zub_multi_sprache.h"
#include "config/zub_config_list.h"

#include <QString>

#include <functional>

class TZubConfig;
class TPageConfigurationItem;

// The page id is in the table of page types and the database reaches its
// minimum version.
bool IsSearchPageAvailable(TZubConfig &config, const QString &pageId);
// The row of the page id in the table of page types, counting only the
// available types when asked; -1 when it is not there.
int SearchPageIndex(TZubConfig &config, const QString &pageId, bool onlyAvailable);

class TPageConfigurationItem : public TConfigItem
{
public:
    void Load(IZubConfigNat *config, const QString &key) override;
    void Save(IZubConfigNat *config, const QString &key) override;
    void GetText(int column, const QString &language, QString &text) override;
    // Raises "TConfigItem of wrong type" for an item of another class.
    void Assign(const TConfigItem &source) override;

    // The type's translated name, " -> " and the title in the language.
    QString DisplayText(const QString &language) const;
    // The type's tab caption translated into the language.
    QString DefaultTitle(const QString &language) const;

    QString PageId;
    TZubMultiSprache Title;
    IZubConfigNat *Config = nullptr; // the configuration it was loaded with (not owned)
};

class TPageConfigurationList : public TConfigList
{
public:
    // The dialog that edits one element; true when the user confirmed.
    using TItemEditor = std::function<bool(TPageConfigurationItem &item, QWidget *owner)>;

    TPageConfigurationList();

    // The elements under the key, or the default list when the key is
    // missing; unknown and unavailable page types are dropped.
    void Load(IZubConfigNat *config, const QString &key) override;
    // Writes the page switches from the list, then the elements.
    void Save(IZubConfigNat *config, const QString &key) override;
    // Raises "TConfigList of wrong type" for a list of another class.
    void Assign(const TConfigList &source) override;
    // Shows the editing dialog; fails with "!!Registerkarte schon vorhanden"
    // when another element has the same page id.
    bool EditItem(TConfigItem *item, QWidget *owner) override;
    void GetColumns(QList<TConfigListColumn> &columns) const override;

    int IndexOfPage(const QString &pageId) const;
    TPageConfigurationItem *FindPage(const QString &pageId) const;
    TPageConfigurationItem *Page(int index) const;

    // Builds the default list into this list (the list is emptied first).
    void BuildDefaultList(TZubConfig &config);

    // The dialog the widgets side registers; without one, editing fails.
    static void SetItemEditor(TItemEditor editor);

private:
    void DropUnavailable();
};

// The title a new element of the page type gets: for every viewer language the
// tab caption translated into it when a language pack for it is installed
// (German is the program's own), else an empty text.
TZubMultiSprache DefaultPageTitle(TZubConfig &config, int pageRow);
