#pragma once

// The schematic search engine: walks every schematic below a place of the
// schematics structure and matches the texts of equipment items, their data,
// parts and part data against a search mask. Each item or part-at-an-item is
// reported once per search.

#include "schematics/zub_edocu_schematic.h"
#include "search/zub_base_search.h"

#include <QSet>
#include <QString>

#include <functional>

class TZubEDocuSearch : public TZubBaseSearch
{
    Q_OBJECT

public:
    // (sender, record, path, name, description, properties)
    using TFoundEvent = std::function<void(TZubEDocuSearch &sender,
        const TEDocuSearchResultRecord &record, const QString &path, const QString &name,
        const QString &description, const QString &properties)>;

    explicit TZubEDocuSearch(QObject *owner = nullptr);
    ~TZubEDocuSearch() override;

    // As GetWildcardSettings yields them.
    quint8 WildcardFlags = WildCardStart | WildCardEnd;
    TFoundEvent OnFound;

    void SetRoot(const TEDocuPosition &position, const QString &language);
    const TEDocuPosition &Root() const { return m_root; }
    const QString &Language() const { return m_language; }

    void Search(const QString &text);

    const TEDocuSearchResultRecords &Found() const { return m_found; }
    int HitCount() const { return m_hitCount; }

private:
    bool Matches(const QString &text) const;
    void SearchSchematic(TEDocuSchematic &schematic, const QString &path);
    void ReportPartLinks(TEDocuSchematic &schematic, const QString &path, const QString &partNo,
        const QString &partVer);
    void ItemHit(TEDocuSchematic &schematic, const QString &path, const QString &itemType,
        const QString &itemId);
    void PartHit(TEDocuSchematic &schematic, const QString &path, const QString &itemType,
        const QString &itemId, const QString &partNo, const QString &partVer);
    QString PropertiesText(TEDocuSchematic &schematic, const QString &table,
        const QStringList &keyNames, const QStringList &keyValues);
    void Report(std::unique_ptr<TEDocuSearchResultRecord> record, const QString &path,
        const QString &name, const QString &description, const QString &properties);
    bool IsKnownHit(const QStringList &key);

    TEDocuPosition m_root;
    QString m_language;
    QString m_mask;
    TEDocuSearchResultRecords m_found;
    QSet<QString> m_hitKeys;
    int m_hitCount = 0;
};
