/*
 * Keeps an ordered list of configuration items and moves it between memory and the sub-keys of one
 * key. Loading goes through AddItem, which has the factory create each item before that item reads
 * its own values; saving lets each item write itself. The list owns the items, so a pointer from
 * GetItem or AddItem stays good across AddItem and Exchange until that item is deleted or the list
 * is cleared.
 */
#include "config/zub_config_list.h"

#include "config/zub_config_nat_intf.h"

#include "foundation/core/zub_exception.h"

#include <utility>

using namespace Qt::StringLiterals;

bool TConfigItem::QueryFlag(int) const
{
    return false;
}

TConfigList::TConfigList(TItemFactory itemFactory)
    : m_itemFactory(std::move(itemFactory))
{
}

TConfigList::~TConfigList() = default;

void TConfigList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw QKException(u"List index out of bounds (%1)"_s.arg(index));
}

TConfigItem *TConfigList::GetItem(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].get();
}

void TConfigList::Load(IZubConfigNat *config, const QString &key)
{
    m_config = config;
    Clear();
    const QStringList names = config->ReadSubKeys(key);
    for (const QString &name : names)
        AddItem()->Load(config, key + u'\\' + name);
}

void TConfigList::Save(IZubConfigNat *config, const QString &key)
{
    // Without this, a list cut from three items to two would leave Elem2 behind and load it again.
    config->DeleteSubKeys(key);
    for (int i = 0; i < Count(); ++i)
        m_items[size_t(i)]->Save(config, key + u"\\Elem"_s + QString::number(i));
}

TConfigItem *TConfigList::AddItem()
{
    if (!m_itemFactory)
        throw QKException(u"TConfigList has no item class"_s);
    std::unique_ptr<TConfigItem> item = m_itemFactory();
    // Set before AddItem returns, so the item can reach its list while it loads.
    item->SetOwnerList(this);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TConfigList::Assign(const TConfigList &)
{
    throw QKException(u"Need to overload Assign-Methode for calling"_s);
}

void TConfigList::Notify(int, void *) { }

bool TConfigList::QueryFlag(int) const
{
    return false;
}

void TConfigList::GetColumns(QList<TConfigListColumn> &columns) const
{
    columns.clear();
}

void TConfigList::Clear()
{
    m_items.clear();
}

void TConfigList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

void TConfigList::Remove(TConfigItem *item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
}

void TConfigList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
}

int TConfigList::IndexOf(const TConfigItem *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].get() == item)
            return i;
    return -1;
}
