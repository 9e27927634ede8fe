/*
 * Loads, stores and copies the field list and header formats of the substitution display, kept in
 * the configuration below the page key's Options branch, and answers two switches from fixed keys.
 * Load and Save must use the same names.
 */
#include "relatedinfo/zub_subst_config.h"

#include "config/zub_config.h"

using namespace Qt::StringLiterals;

namespace
{

QString OptionKey(const QString &pageKey, QStringView name)
{
    // For a page key P the name Felder gives P\Options\Felder.
    return pageKey + u"\\Options\\"_s + name.toString();
}

} // namespace

void TSubstitutionConfig::Load(TZubConfig &config, const QString &pageKey)
{
    config.ReadStuecklistenFelder(OptionKey(pageKey, u"Felder"), Felder);
    config.ReadInfoHeader(OptionKey(pageKey, u"ArrowFormat"), ArrowFormat, QString());
    config.ReadInfoHeader(OptionKey(pageKey, u"BlockKopfFormat"), BlockKopfFormat, QString());
    // Unlike the two formats above, this one passes a field and a format text as its defaults.
    config.ReadInfoHeader(
        OptionKey(pageKey, u"BlockStripeFormat"), BlockStripeFormat, u"MAT.M_MATNR"_s, u"%1"_s);
}

void TSubstitutionConfig::Save(TZubConfig &config, const QString &pageKey) const
{
    config.WriteStuecklistenFelder(OptionKey(pageKey, u"Felder"), Felder);
    config.WriteInfoHeader(OptionKey(pageKey, u"ArrowFormat"), ArrowFormat);
    config.WriteInfoHeader(OptionKey(pageKey, u"BlockKopfFormat"), BlockKopfFormat);
    config.WriteInfoHeader(OptionKey(pageKey, u"BlockStripeFormat"), BlockStripeFormat);
}

void TSubstitutionConfig::Assign(const TSubstitutionConfig *other)
{
    // A null source leaves the settings as they are. A member added to the class must be added
    // here and in Load and Save.
    if (other == nullptr || other == this)
        return;
    Felder.Assign(&other->Felder);
    ArrowFormat.Assign(&other->ArrowFormat);
    BlockKopfFormat.Assign(&other->BlockKopfFormat);
    BlockStripeFormat.Assign(&other->BlockStripeFormat);
}

bool IsSubstitutionDisplayEnabled(TZubConfig &config)
{
    // Off unless the catalogue switches it on, whereas IsSubstOrderActive defaults to true.
    return config.ReadAttributeBool(SubstDisplay::PageKey.toString(), u"Visible"_s, false);
}

bool IsSubstOrderActive(TZubConfig &config)
{
    return config.ReadBool(SubstDisplay::OrderActiveKey.toString(), true);
}
