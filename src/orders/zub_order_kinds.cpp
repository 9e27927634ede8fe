/*
 * Builds the list of order kinds from the configuration and looks kinds up by number or by
 * caption. Load fills the list from the configured sub keys or, without any, from a built-in
 * table. Both lookup functions load a list of their own on each call, so they see the current
 * configuration but cost a full read each time.
 */
#include "orders/zub_order_kinds.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

const QString KindsKey = u"DATABASE\\Bestellung\\BestellTypen"_s;
const QString PreselectedKey = u"DATABASE\\Bestellung\\BestellArt"_s;

struct TBuiltInKind {
    const char16_t *Caption;
    bool Checked;
};
// The position in this table becomes the kind's number, so reordering entries would change the
// meaning of numbers already stored.
constexpr TBuiltInKind BuiltInKinds[] = {
    { u"!!Bestellung", true },
    { u"!!Anfrage", false },
    { u"!!Angebot", false },
};

} // namespace

TBestellTyp *TBestellTypen::Add(int nr, bool checked)
{
    // Kinds live on the heap, so the returned pointer stays valid while the list grows, until
    // Clear or the next Load.
    auto kind = std::make_unique<TBestellTyp>();
    kind->Nr = nr;
    kind->Checked = checked;
    m_items.push_back(std::move(kind));
    return m_items.back().get();
}

void TBestellTypen::Load(TZubConfig &config)
{
    Clear();
    const QStringList subKeys = config.ReadSubKeys(KindsKey);
    if (subKeys.isEmpty()) {
        for (int nr = 0; nr < int(std::size(BuiltInKinds)); ++nr) {
            TBestellTyp *kind = Add(nr, BuiltInKinds[nr].Checked);
            config.ReadMultiSprache(KindsKey + u"\\Pos"_s + QString::number(nr), kind->Texte,
                QString::fromUtf16(BuiltInKinds[nr].Caption));
        }
        const int preselected = config.ReadInteger(PreselectedKey, -1);
        if (preselected >= 0)
            GetItem(preselected)->Checked = true;
        else if (config.KeyExists(PreselectedKey)) // a missing key needs no write
            config.DeleteKey(PreselectedKey);
        return;
    }
    // Configured kinds bring their own numbers, so number and list index can differ. A sub key
    // without Nr gets 0.
    for (const QString &name : subKeys) {
        const QString key = KindsKey + u'\\' + name;
        TBestellTyp *kind = Add(
            config.ReadInteger(key + u"\\Nr"_s, 0), config.ReadBool(key + u"\\Checked"_s, false));
        config.ReadMultiSprache(key + u"\\Texte"_s, kind->Texte);
    }
}

TBestellTyp *TBestellTypen::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

int TBestellTypen::DefaultIndex() const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->Checked)
            return i;
    }
    return -1;
}

void GetOrderKindCaption(
    TZubConfig &config, const QString &number, const QString &language, QString &caption)
{
    TBestellTypen kinds;
    kinds.Load(config);
    caption.clear();
    static const QRegularExpression wholeNumber(u"^-?[0-9]+$"_s);
    bool ok = false;
    const int nr = number.toInt(&ok);
    // The pattern turns away forms toInt accepts, such as a leading plus sign, and toInt turns
    // away numbers too large for an int.
    if (!ok || !wholeNumber.match(number).hasMatch())
        return;
    for (int i = 0; i < kinds.Count(); ++i) {
        const TBestellTyp &kind = *kinds.GetItem(i);
        if (kind.Nr == nr)
            caption = kind.Texte.GetText(language);
    }
}

int FindOrderKindByCaption(TZubConfig &config, const QString &caption)
{
    TBestellTypen kinds;
    kinds.Load(config);
    int found = -1;
    for (int i = 0; i < kinds.Count(); ++i) {
        const QStringList &texts = kinds.GetItem(i)->Texte.Texts();
        if (texts.contains(caption))
            found = i;
    }
    return found;
}
