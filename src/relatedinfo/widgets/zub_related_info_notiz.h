#pragma once

// The notes page of the related-information window: the notes list of a
// parts-list entry (with the assembly it stands for and its material), of a
// drawing, or of a document or chapter.

#include "relatedinfo/widgets/zub_related_info_base.h"

class TFormStdNotizen;
class TNotizParameterList;

class TRelatedInfoNotiz : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoNotiz(TZubForm *owner);

    bool ShowNotesInAllLanguages = false;
    bool ShowNotesOverview = false;

    // A parts-list entry is given.
    bool HasData() override;
    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
};

class TRelatedInfoNotizForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoNotizForm(TRelatedInfoBase *page);
    ~TRelatedInfoNotizForm() override;

    QWidget *PanelMain = nullptr;
    TFormStdNotizen *Notes() const { return m_notes; }

    void EmbedInto(QWidget *parent) override;
    void LoadFromPage(TRelatedInfoBase *page) override;
    // The notes list's objects for the page's context.
    void BuildParameters(TRelatedInfoBase &page, TNotizParameterList &parameters);

private:
    TFormStdNotizen *m_notes = nullptr;
};
