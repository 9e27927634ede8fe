/*
 * Specialises the shared field list dialog for the page index and the table of contents. In both,
 * Init copies the property into a working copy and binds the list to it, the group box's check
 * mark goes straight into the copy, and WriteBack replaces the property's content with the copy.
 */
#include "print/editor/widgets/zub_print_property_dlg_index_data.h"

#include "print/zub_print_layout_field_lists.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

// --- page index -------------------------------------------------------------------------------

TFormPrintPropertyDlgPageIndexData::TFormPrintPropertyDlgPageIndexData()
    : TFormPrintPropertyFieldListDlg(u"FormPrintPropertyDlgPageIndexData"_s,
        u"!!Inhalte für das Seitenverzeichnis festlegen..."_s,
        u"!!Seite in das Seitenverzeichnis aufnehmen"_s,
        quint8(tdbDatabase | tdbFunction | tdbControlFile | tdbFixedText | tdbPartProperty), true)
    , m_work(std::make_unique<TPrintPropertyPageIndexData>(u"Text"_s, nullptr, u"Text"_s))
{
    // Reacts to clicked rather than toggled, so the setChecked call in Init does not come back
    // here as a change.
    connect(GroupBoxList, &QGroupBox::clicked, this,
        [this](bool checked) { m_work->PageIsInPageIndex = checked; });
}

// The header has just a forward declaration of the property class, so the unique_ptr member must
// be destroyed where the type is complete.
TFormPrintPropertyDlgPageIndexData::~TFormPrintPropertyDlgPageIndexData() = default;

void TFormPrintPropertyDlgPageIndexData::Init(TPrintPropertyPageIndexData &property)
{
    m_property = &property;
    m_work->Assign(property);
    GroupBoxList->setChecked(m_work->PageIsInPageIndex);
    // Has to follow Assign, because the tables passed on are those of the working copy.
    Bind(*m_work, property, m_work->Tables, false);
}

void TFormPrintPropertyDlgPageIndexData::WriteBack()
{
    if (!m_property)
        return;
    // Without a prior Init, m_property is null and this point is not reached.
    m_property->Clear();
    m_property->Assign(*m_work);
}

int TFormPrintPropertyDlgPageIndexData::Execute(
    const QPoint &, TPrintPropertyPageIndexData &property)
{
    TFormPrintPropertyDlgPageIndexData dialog;
    dialog.Init(property);
    return dialog.RunModal();
}

// --- table of contents ------------------------------------------------------------------------

TFormPrintPropertyDlgMainIndexData::TFormPrintPropertyDlgMainIndexData()
    : TFormPrintPropertyFieldListDlg(u"FormPrintPropertyDlgMainIndexData"_s,
        u"!!Texte für das Inhaltsverzeichnis festlegen..."_s,
        u"!!Abschnitt im Inhaltsverzeichnis anzeigen"_s,
        quint8(tdbFunction | tdbControlFile | tdbFixedText), true)
    , m_work(std::make_unique<TPrintPropertyMainIndexData>(u"Text"_s, nullptr, u"Text"_s))
{
    // The flag is kept current in the copy, so WriteBack need not read the group box.
    connect(GroupBoxList, &QGroupBox::clicked, this,
        [this](bool checked) { m_work->SectionIsInIndex = checked; });
}

TFormPrintPropertyDlgMainIndexData::~TFormPrintPropertyDlgMainIndexData() = default;

void TFormPrintPropertyDlgMainIndexData::Init(TPrintPropertyMainIndexData &property)
{
    m_property = &property;
    m_work->Assign(property);
    GroupBoxList->setChecked(m_work->SectionIsInIndex);
    // The table list is empty here; the constructor does not offer tdbDatabase as a source either.
    Bind(*m_work, property, QStringList(), false);
}

void TFormPrintPropertyDlgMainIndexData::WriteBack()
{
    if (!m_property)
        return;
    m_property->Clear();
    m_property->Assign(*m_work);
}

int TFormPrintPropertyDlgMainIndexData::Execute(
    const QPoint &, TPrintPropertyMainIndexData &property)
{
    TFormPrintPropertyDlgMainIndexData dialog;
    dialog.Init(property);
    return dialog.RunModal();
}
