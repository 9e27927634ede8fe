#pragma once

// TConfigList and TConfigItem: the base of the program's settings that are
// ordered lists of small records in the project configuration (the search
// pages of the search window, for example). A list loads one item per direct
// sub-key of its key, in stored order, and saves its items back as the
// numbered sub-keys "Elem0", "Elem1", ...; subclasses give the item class,
// the item's own keys, the editing dialog and the list-view columns.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IZubConfigNat;
class QWidget;
class TConfigList;

class TConfigItem
{
public:
    TConfigItem() = default;
    virtual ~TConfigItem() = default;
    TConfigItem(const TConfigItem &) = delete;
    TConfigItem &operator=(const TConfigItem &) = delete;

    virtual void Load(IZubConfigNat *config, const QString &key) = 0;
    virtual void Save(IZubConfigNat *config, const QString &key) = 0;
    // The item's text in a list-view column.
    virtual void GetText(int column, const QString &language, QString &text) = 0;
    // Copies another item; raises "TConfigItem of wrong type" for an item of
    // another class.
    virtual void Assign(const TConfigItem &source) = 0;
    virtual bool QueryFlag(int flag) const;

    TConfigList *OwnerList() const { return m_ownerList; }
    void SetOwnerList(TConfigList *list) { m_ownerList = list; }

private:
    TConfigList *m_ownerList = nullptr;
};

// One column of the list view that shows a list.
struct TConfigListColumn {
    QString caption;
    int width = 100;
};

class TConfigList
{
public:
    // Creates the list's item class for AddItem.
    using TItemFactory = std::function<std::unique_ptr<TConfigItem>()>;

    explicit TConfigList(TItemFactory itemFactory = {});
    virtual ~TConfigList();
    TConfigList(const TConfigList &) = delete;
    TConfigList &operator=(const TConfigList &) = delete;

    // The item at the index; raises on a bad index.
    virtual TConfigItem *GetItem(int index) const;
    // Remembers the configuration, frees all items and adds one for every
    // direct sub-key of key, in stored order.
    virtual void Load(IZubConfigNat *config, const QString &key);
    // Removes all sub-keys of key and writes item i below key\Elem<i>.
    virtual void Save(IZubConfigNat *config, const QString &key);
    // A new item of the list's item class, appended and owned by the list.
    virtual TConfigItem *AddItem();
    // The editing dialog of an item; true when the user confirmed.
    virtual bool EditItem(TConfigItem *item, QWidget *owner) = 0;
    // Copies a list of the same class; this base raises "Need to overload
    // Assign-Methode for calling".
    virtual void Assign(const TConfigList &source);
    virtual void Notify(int code, void *data);
    virtual bool QueryFlag(int flag) const;
    // The list-view columns; this base has none.
    virtual void GetColumns(QList<TConfigListColumn> &columns) const;

    void Clear();
    void Delete(int index);
    void Remove(TConfigItem *item);
    int Count() const { return int(m_items.size()); }
    void Exchange(int index1, int index2);
    // -1 when the item is not in the list.
    int IndexOf(const TConfigItem *item) const;

    // The configuration object of the last Load (not owned).
    IZubConfigNat *Config() const { return m_config; }
    QStringList &Strings() { return m_strings; }

protected:
    void SetItemFactory(TItemFactory factory) { m_itemFactory = std::move(factory); }

private:
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<TConfigItem>> m_items;
    QStringList m_strings;
    IZubConfigNat *m_config = nullptr;
    TItemFactory m_itemFactory;
};
