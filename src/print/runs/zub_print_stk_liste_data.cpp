/*
 * Supplies the values for printing one parts list. StartRun loads the module into CurrentRecord,
 * Entries and Drawings and then drops what the print choices leave out; afterwards the layout's
 * fields ask for placeholders, plug-in values, the root row and the texts of single rows.
 * GetModuleEbene, and with it GetEntrySort, reads CurrentRecord, so both depend on LoadAssembly
 * having run. Path serves the root row as well as the lookups at higher levels.
 */
#include "print/runs/zub_print_stk_liste_data.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_text_data.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_parts_list_layout.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/zub_common_info.h"
#include "foundation/text/zub_display_format.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TPrintDataObjectStkListe::TPrintDataObjectStkListe() = default;

TPrintDataObjectStkListe::~TPrintDataObjectStkListe() = default;

// With measuring set, the two page fields give the four digits 1000 in place of the real number,
// so the measured width does not depend on the page. The other fields give their real value in
// both cases, and an unknown name gives an empty text.
QString TPrintDataObjectStkListe::GetPlaceholderValue(const QString &name, bool measuring)
{
    if (name == u"Page"_s)
        return measuring ? u"1000"_s : GetPageNumberText(GetCurrentPage());
    if (name == u"AllPages"_s)
        return measuring ? u"1000"_s : GetAllPagesText(GetCurrentPage());
    if (name == u"CD_Kennung"_s || name == u"CD_KennungLang"_s)
        return Database().GetConfig().GetCatalogIdentifier(name == u"CD_KennungLang"_s);
    // Names that are neither a date nor the time leave here, before the clock is read. A name that
    // merely begins with Date, such as DateFoo, passes this test and ends at the empty text below.
    if (!name.startsWith(u"Date"_s) && name != u"Time"_s)
        return QString();
    const QDateTime now = Now();
    const QDate today = now.date();
    // 7 becomes 07, 12 stays as it is.
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, u'0'); };
    if (name == u"Date"_s)
        return DisplayDateText(today);
    if (name == u"Time"_s)
        return DisplayTimeText(now.time());
    if (name == u"DateDay"_s)
        return QString::number(today.day());
    if (name == u"DateMonth"_s)
        return QString::number(today.month());
    if (name == u"DateDay2Digits"_s)
        return twoDigits(today.day());
    if (name == u"DateMonth2Digits"_s)
        return twoDigits(today.month());
    if (name == u"DateYear"_s)
        return QString::number(today.year());
    // The third and fourth digit of the year: 2031 gives 31.
    if (name == u"DateYearShort"_s)
        return QString::number(today.year()).mid(2, 2);
    return QString();
}

// Each plug-in that knows the field is asked for the module's head row and, on an empty answer,
// for the current drawing. The loop runs through to the end, so with two matching plug-ins the
// later one's answer counts. Without a plug-in manager or a match the text is empty.
QString TPrintDataObjectStkListe::GetPluginFieldValue(const QString &table, const QString &field)
{
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager)
        return QString();
    QString value;
    // 1 is also what the parts-list layout root answers, so a run without a layout asks the
    // plug-ins in the same way.
    const int layoutKind = Layout ? Layout->GetLayoutKind() : 1;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        if (!manager->IsPluginVirtualField(index, table, field))
            continue;
        value = manager->GetVirtualFieldValue(index, field, -1, 0, QString(), &CurrentRecord,
            ZubTable::KATALOG.toString(), 1, layoutKind, table);
        if (value.isEmpty()) {
            if (const TZubRecord *drawing = GetCurrentDrawingRecord())
                value = manager->GetVirtualFieldValue(index, field, -1, 0, QString(), drawing,
                    ZubTable::IMAGES.toString(), 1, layoutKind, table);
        }
    }
    return value;
}

void TPrintDataObjectStkListe::StartRun()
{
    // Loading has to come first, as the choices below cut down the lists it fills.
    // CurrentDrawingOnly is looked at before PrintAllDrawings and wins when both are set.
    LoadAssembly(Module, Version, false, DataLanguage);
    if (!PrintEntries)
        Entries.clear();
    if (CurrentDrawingOnly) {
        // a negative index keeps every drawing, one past the end as well
        if (CurrentDrawingIndex >= 0 && CurrentDrawingIndex < Drawings.Count()) {
            // With index 2 of five drawings, two deletions at the front bring the wanted one to
            // position 0, and two more at position 1 remove those behind it.
            for (int i = 0; i < CurrentDrawingIndex; ++i)
                DeleteDrawing(0);
            while (Drawings.Count() > 1)
                DeleteDrawing(1);
        }
    } else if (!PrintAllDrawings) {
        // Neither choice is set, so no drawing stays; the entries are not affected.
        while (Drawings.Count() > 0)
            DeleteDrawing(0);
    }
}

void TPrintDataObjectStkListe::LoadAssembly(const QString &module, const QString &version,
    bool hasMatrixTable, const QString &drawingLanguage)
{
    // Cleared before the read, whose result is not checked, so that nothing of a module loaded
    // earlier can remain when no head row is found.
    CurrentRecord.Clear();
    Database().ReadModuleHeadRecord(CurrentRecord, module, version);
    TPrintDataObjectBaseStkListen::LoadAssembly(module, version, hasMatrixTable, drawingLanguage);
}

QString TPrintDataObjectStkListe::GetModuleEbene() const
{
    return CurrentRecord.ValueOrEmpty(u"K_EBENE"_s);
}

const TZubRecord *TPrintDataObjectStkListe::GetRootRecord()
{
    // The flag is set before the search, so a path without any head row is searched just once too
    // and gives null from then on. A Path changed after the first call no longer affects the
    // result.
    if (!m_rootRead) {
        m_rootRead = true;
        for (int i = 0; i < Path.Count(); ++i) {
            const TModuleId &entry = Path.GetModuleId(i);
            auto head = std::make_unique<TZubRecord>();
            // Path entries without a head row are passed over. The first hit ends the search; the
            // provider keeps the row, and callers get a pointer they do not own.
            if (Database().ReadModuleHeadRecord(*head, entry.Module, entry.Version)) {
                m_rootRecord = std::move(head);
                break;
            }
        }
    }
    return m_rootRecord.get();
}

void TPrintDataObjectStkListe::GetPathOfRecord(TNavigationPath &path, const TZubRecord *)
{
    // The run prints a single module, so the record plays no part and each one gets the same path.
    path.Assign(&Path);
}

TPrintPropertySort *TPrintDataObjectStkListe::GetEntrySort()
{
    // A missing layout, or one of another class, gives null here and in the end no sort. A type
    // without a section of its own can still get one, as FindSection falls back to the first
    // parts-list section.
    auto *layout = dynamic_cast<TPrintConfigStkListe *>(Layout);
    TPrintDataObjectStkListeViewerSection *section
        = layout ? layout->FindSection(GetModuleEbene()) : nullptr;
    return section ? section->GetEntrySort() : nullptr;
}

QString TPrintDataObjectStkListe::PartPropertyText(const TZubRecord &record, const QString &name)
{
    const QList<TCustomPropertyRow> rows
        = ReadEntryCustomProperties(Database(), DataLanguage, record.ValueOrEmpty(u"K_VARI"_s),
            record.ValueOrEmpty(u"K_VER"_s), record.ValueOrEmpty(u"K_LFDNR"_s),
            record.ValueOrEmpty(u"K_MATNR"_s), record.ValueOrEmpty(u"K_MVER"_s));
    // A property can occur in several rows; each match adds a line in the order of the rows, and
    // no match gives an empty text.
    QStringList values;
    for (const TCustomPropertyRow &row : rows) {
        if (row.Key == name)
            values.append(row.Text);
    }
    return values.join(u"\r\n"_s);
}

// The flag picks one of two passes over the field list: the higher-level pass handles the fields
// with AusRootKnoten, the other pass those without it. Each leaves the other's fields untouched,
// so both can work on the same list. Only database columns and part properties are filled.
void TPrintDataObjectStkListe::FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    TZubDbs &database = Database();
    TZubConfig &config = database.GetConfig();
    // The display texts of the fields for a row, in the data language.
    const auto rowTexts
        = [&](const TZubRecord &row, const std::vector<TPrintPropertyTextDataField *> &wanted,
              TStuecklistenFelder &layout) {
              // Adds one column per wanted field in the same order, so that text i belongs to
              // field i. The layout is the caller's, who may need the column names afterwards.
              for (TPrintPropertyTextDataField *field : wanted) {
                  auto column = std::make_unique<TStuecklistenFeld>();
                  column->SetName(field->Value);
                  column->Language = DataLanguage;
                  layout.Add(std::move(column));
              }
              config.CompleteStuecklistenFelder(layout);
              QStringList texts;
              database.GetPartsListRowTexts(texts, u"DE"_s, QString(), &row, nullptr,
                  GetApiPluginManager(), true, row.ValueOrEmpty(u"K_VARI"_s),
                  row.ValueOrEmpty(u"K_VER"_s), row.ValueOrEmpty(u"K_LFDNR"_s), layout);
              return texts;
          };

    if (fromHigherLevel) {
        TNavigationPath path;
        GetPathOfRecord(path, record);
        for (TPrintPropertyTextDataField *field : fields) {
            if (!field->HigherLevel.AusRootKnoten)
                continue;
            // Emptied before the lookup, so a part property without a row higher up prints nothing
            // rather than an earlier value. A database field keeps its value in that case.
            if (field->ValueTyp == tdkPartProperty)
                field->DbValue.Clear();
            else if (field->ValueTyp != tdkDatabase)
                continue;
            TZubRecord found;
            if (!FindHigherLevelRecord(found, path, field->HigherLevel))
                continue;
            if (field->ValueTyp == tdkPartProperty) {
                field->DbValue.SetText(PartPropertyText(found, field->Value));
                continue;
            }
            // Each field can name a different higher level, so each has its own found row and a
            // layout of just one column.
            TStuecklistenFelder layout;
            const QStringList texts = rowTexts(found, { field }, layout);
            if (!texts.isEmpty())
                field->DbValue.SetTexts(texts.first(), field->Value);
        }
        return;
    }

    // A row that is not a complete catalogue record leaves the fields as they are, without even
    // clearing them.
    if (!IsCompleteKatalogRecord(record))
        return;
    std::vector<TPrintPropertyTextDataField *> columns;
    for (TPrintPropertyTextDataField *field : fields) {
        if (field->HigherLevel.AusRootKnoten)
            continue;
        if (field->ValueTyp == tdkDatabase) {
            columns.push_back(field);
        } else if (field->ValueTyp == tdkPartProperty) {
            field->DbValue.Clear();
            field->DbValue.SetText(PartPropertyText(*record, field->Value));
        }
    }
    // With part properties alone the row texts need not be read.
    if (columns.empty())
        return;
    TStuecklistenFelder layout;
    const QStringList texts = rowTexts(*record, columns, layout);
    // columns leaves out the other kinds of field, so its index is that of the texts: for a part
    // property followed by database fields A and B, text 0 goes to A and text 1 to B. If fewer
    // texts come back, the remaining fields are not set.
    for (size_t i = 0; i < columns.size() && qsizetype(i) < texts.size(); ++i)
        columns[i]->DbValue.SetTexts(texts.at(qsizetype(i)), layout.GetFeld(int(i))->Name());
}
