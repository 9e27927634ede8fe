#pragma once

// The configurable texts of the substitution display: the fields shown as
// details of a set, a material or an arrow, and the formats of the arrow
// text, the block head and the material lines (stripes). The substitution
// page keeps them below its page key.

#include "model/zub_multi_sprache.h"
#include "model/zub_parts_list_layout.h"

#include <QString>
#include <QStringView>

class TZubConfig;

namespace SubstDisplay
{
// The key of the built-in substitution page.
inline constexpr QStringView PageKey = u"DATABASE\\RelatedInfo\\Stueckliste\\Subst";
// Whether ordering is switched on (default true).
inline constexpr QStringView OrderActiveKey = u"DATABASE\\Bestellung\\OrderActiv";
} // namespace SubstDisplay

class TSubstitutionConfig
{
public:
    TSubstitutionConfig() = default;
    TSubstitutionConfig(const TSubstitutionConfig &) = delete;
    TSubstitutionConfig &operator=(const TSubstitutionConfig &) = delete;

    // Fields of S_CHAIN, S_SET, S_ITEMS and MAT shown as detail lines.
    TStuecklistenFelder Felder;
    TInfoHeader ArrowFormat;
    TInfoHeader BlockKopfFormat;
    // "%1" in every language and the item "MAT.M_MATNR" unless configured.
    TInfoHeader BlockStripeFormat;

    void Load(TZubConfig &config, const QString &pageKey);
    void Save(TZubConfig &config, const QString &pageKey) const;
    // Nothing happens without other options.
    void Assign(const TSubstitutionConfig *other);
};

// The substitution page is switched on: the attribute "Visible" of its key
// (default false). The parts list asks before it marks rows with a chain.
bool IsSubstitutionDisplayEnabled(TZubConfig &config);
// Ordering is on ("DATABASE\Bestellung\OrderActiv", default true).
bool IsSubstOrderActive(TZubConfig &config);
