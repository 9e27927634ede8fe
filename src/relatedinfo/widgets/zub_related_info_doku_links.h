#pragma once

// The document-links page of the related-information window: the documents
// linked to a parts-list entry, in the documents' own links list.

#include "relatedinfo/widgets/zub_related_info_base.h"

class TFormStdLinksToDoku;

class TRelatedInfoDokuLinks : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoDokuLinks(TZubForm *owner);

    // Documents open in the version of the entry's field SyncColumn.
    bool SyncVersion = false;
    QString SyncColumn = QStringLiteral("K_VER");

    // The visibility is the value at the key itself; the key is not kept.
    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
    // Whether documents are linked to the entry: a page without any is
    // offered disabled, not opened empty.
    bool HasData() override;
};

class TRelatedInfoDokuLinksForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoDokuLinksForm(TRelatedInfoBase *page);
    ~TRelatedInfoDokuLinksForm() override;

    QWidget *PanelMain = nullptr;
    TFormStdLinksToDoku *Links() const { return m_links; }

    void EmbedInto(QWidget *parent) override;
    void LoadFromPage(TRelatedInfoBase *page) override;

private:
    TFormStdLinksToDoku *m_links = nullptr;
};
