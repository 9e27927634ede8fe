#include "schematics/widgets/zub_schematics_services.h"

#include "schematics/widgets/zub_edocu_parts_panel.h"

#include "documents/widgets/zub_links_to_doku.h"

void RegisterSchematicsServices()
{
    // a part's "ImgDoku" link lists the documents of its material, with the
    // panel as owner, at the point the panel gives
    SetEDocuMaterialDokuLinksShower([](QWidget *owner, const QPoint &at, const QString &language,
                                        const QString &material, const QString &materialVer) {
        TFormStdLinksToDoku list(owner);
        TDokuLinkKey key;
        key.MatNr = material;
        key.MVer = materialVer;
        list.ShowLinksAt(at, key, language);
    });
}
