/*
 * Fills a link source from the project configuration. Each field is assigned on every call, and
 * cleared when its switch is off, so a record used again keeps nothing from an earlier load.
 */
#include "viewers/zub_link_source.h"

#include "config/zub_config.h"

using namespace Qt::StringLiterals;

void ReadLinkSource(TZubConfig &config, TLinkSource &linkSource)
{
    const QString linkField = u"DATABASE\\IMAGES\\XVL\\LinkField"_s;
    if (config.ReadAttribute(linkField, u"Typ"_s) == u"CustomProp"_s) {
        linkSource.Section = config.ReadString(linkField + u"\\Section"_s, QString());
        linkSource.Key = config.ReadString(linkField + u"\\Key"_s, QString());
    } else {
        linkSource.Section.clear();
        linkSource.Key.clear();
    }

    const QString regEx = u"DATABASE\\IMAGES\\XVL\\RegEx"_s;
    if (config.ReadAttributeBool(regEx, u"Active"_s, false)) {
        linkSource.RegExValue = config.ReadString(regEx + u"\\Value"_s, QString());
        linkSource.RegExGroup = config.ReadInteger(regEx + u"\\Group"_s, 0);
    } else {
        linkSource.RegExValue.clear();
        linkSource.RegExGroup = 0;
    }

    // These two have no switch. The default 1 differs from the 0 of an empty record, so even an
    // empty configuration gives a record unequal to TLinkSource().
    linkSource.ImportLevel = config.ReadInteger(u"DATABASE\\IMAGES\\XVL\\ImportLevel"_s, 1);
    linkSource.LinkTopLevel = config.ReadBool(u"DATABASE\\IMAGES\\XVL\\LinkTopLevel"_s, false);
}
