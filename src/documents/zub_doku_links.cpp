#include "documents/zub_doku_links.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"
#include "documents/zub_doku_queries.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

bool HasDokuLinks(TZubDbs &database, TAPIPluginManager *plugins, const QString &kVari,
    const QString &kVer, const QString &matNr, const QString &mVer, const QString &sach,
    const QString &sver, const QString &language, bool filter, QString &hint)
{
    if (plugins) {
        bool askDatabase = true;
        QString pluginHint;
        const bool answer = plugins->GetPluginDocLinkHint(
            { kVari, kVer, matNr, mVer, sach, sver, language }, filter, askDatabase, pluginHint);
        if (!askDatabase) {
            hint = pluginHint;
            return answer;
        }
    }
    hint.clear();

    struct TTry {
        QString kVari, kVer, matNr, mVer;
        bool given;
    };
    const TTry tries[] = {
        { kVari, kVer, matNr, mVer, !kVari.isEmpty() || !kVer.isEmpty() },
        { QString(), QString(), matNr, mVer, !matNr.isEmpty() || !mVer.isEmpty() },
        { sach, sver, QString(), QString(), !sach.isEmpty() || !sver.isEmpty() },
    };
    int total = 0;
    int count = 0;
    for (const TTry &attempt : tries) {
        if (count != 0)
            break;
        if (!attempt.given)
            continue;
        TZubRecords links;
        count = ReadDokuLinks(database, links, language, attempt.kVari, attempt.kVer, attempt.matNr,
            attempt.mVer, u"0"_s, QString(), filter);
        total += count;
        if (total == 1 && count == 1) {
            const TZubRecord &link = *links.GetRecord(0);
            hint = GetDokuLinkText(database, link);
            // The members of a group stand in the chapter the link names.
            const QString groupNode = link.ValueOrEmpty(u"D_VKNOTEN"_s);
            const QString groupVersion = link.ValueOrEmpty(u"D_VKNVER"_s);
            int members = 0;
            if (!groupNode.isEmpty() || !groupVersion.isEmpty()) {
                TZubRecords group;
                members = ReadDokuLinks(database, group, language, attempt.kVari, attempt.kVer,
                    attempt.matNr, attempt.mVer, groupNode, groupVersion, filter);
            }
            total += members;
            count = members;
        }
    }
    if (total > 1)
        hint = TranslateW(u"!!Mehrere Dokumente vorhanden"_s);
    return total >= 1;
}
