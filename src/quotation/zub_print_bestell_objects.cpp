/*
 * Supplies the layout objects special to order lists: the tables of positions and charges, the
 * band for one position, the section bound to an order kind and the dealer logo. They have no data
 * of their own but find the order print provider through their data object, read its fields and
 * move its cursors. The two tables share one implementation and differ in the cursor they are
 * built with. Row filters have to run before cells are filled, because filling passes over the
 * rows a filter has hidden. The registration at the end makes the classes known to the layout
 * system.
 */
#include "quotation/zub_print_bestell_objects.h"

#include "quotation/zub_print_bestell.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "orders/zub_order_kinds.h"
#include "print/zub_print_layout_kinds.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"
#include "ui/zub_translate.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// Null when the node has no data object or one of another kind, so each caller has to test the
// result.
TPrintDataObjectBestell *OrderProvider(TPrintConfigBaseObject &node)
{
    return dynamic_cast<TPrintDataObjectBestell *>(node.DataObject());
}

// The fields of the rows that print for the current data.
std::vector<TPrintPropertyTextDataField *> RowFields(TPrintTableObjectRows &rows)
{
    // The list borrows the fields from the cells of the rows, so it is valid only as long as those
    // rows are.
    std::vector<TPrintPropertyTextDataField *> fields;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintPropertyTextData &text = *row->GetCell(c)->Text;
            for (int f = 0; f < text.GetFieldCount(); ++f)
                fields.push_back(text.GetField(f));
        }
    }
    return fields;
}

// Fills the cells' fields through the provider and resolves their texts.
void FillRows(TPrintTableObjectRows &rows, TPrintDataObjectBestell *provider)
{
    // The fields of the whole row set go to the provider in one call, and they must be filled
    // before the texts below are resolved from them. Without a provider the texts are resolved
    // from what the fields hold, with an empty language.
    if (provider)
        provider->FillTextFields(RowFields(rows));
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            cell->CellText = cell->Text->ResolveText(
                nullptr, provider ? provider->GetPrintLanguage() : QString());
        }
    }
}

// Each row is hidden when its filter, filled for the current data, is false.
void FilterRows(TPrintTableObjectRows &rows, TPrintDataObjectBestell *provider)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        // The filter has fields of its own, apart from those of the cells. They are filled for the
        // current record first, since IsTrue() works on their values. A filter without fields is
        // evaluated directly.
        TPrintPropertyRowFilter &filter = *row->RowFilter;
        std::vector<TPrintPropertyTextDataField *> fields;
        for (int f = 0; f < filter.GetFieldCount(); ++f)
            fields.push_back(filter.GetField(f));
        if (provider && !fields.empty())
            provider->FillTextFields(fields);
        // Set anew for each record, so a row hidden for one position can show again for the next.
        // RowFields and FillRows read this flag.
        row->Skip = !filter.IsTrue();
    }
}

// The positions' data state: data at the first position, pending while
// positions remain, otherwise an unset state is exhausted.
void PositionDataState(TPrintDataObjectBestell *provider, int &state, bool &complete, bool &hasData)
{
    if (!provider)
        return;
    // This tests the cursor alone. An order without positions also stands at the first one, so
    // hasData becomes true there, while the branch below sets an unset state to 1.
    if (provider->IsFirstPosition())
        hasData = true;
    if (!provider->IsPositionAtEnd()) {
        state = 2;
        complete = false;
    } else if (state == 0) {
        // Here 0 is unset, 1 exhausted and 2 pending. With 3 positions and the cursor at 3, a
        // state of 0 becomes 1, but a 2 already set by the base class or another object is kept.
        state = 1;
    }
}

// The dealer logo and the charges table belong to quotation layouts.
bool QuotationSystemOn(TPrintConfigBaseObject *parent)
{
    // Without an order layout above the node the answer is false, so this test also keeps the
    // objects out of other layouts.
    TPrintConfigBestell *root = OrderLayoutRoot(parent);
    if (!root)
        return false;
    // Finding the configuration can raise an exception. That counts as the quotation system being
    // off, as does an entry that does not exist, so the objects are simply not offered.
    try {
        return root->Config().ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false);
    } catch (const QKException &) {
        return false;
    }
}

} // namespace

// The search begins with the node itself and goes up through the parents, so a root passed in
// finds itself. A null node gives null.
TPrintConfigBestell *OrderLayoutRoot(TPrintConfigBaseObject *node)
{
    for (; node; node = node->GetParent()) {
        if (auto *root = dynamic_cast<TPrintConfigBestell *>(node))
            return root;
    }
    return nullptr;
}

bool LiesInOrderLayout(TPrintConfigBaseObject *node)
{
    return OrderLayoutRoot(node) != nullptr;
}

// --- the tables ---------------------------------------------------------------------------------

// One cursor of the order print provider: where it stands, how it moves,
// and its column pass.
struct TPrintBestellCursor {
    // The two cursor tables below fill these members by position. AtEnd and IsFirst have the same
    // type, as do Get and GetPass, and Set and SetPass, so a changed order would still compile but
    // call the wrong method.
    bool (TPrintDataObjectBestell::*AtEnd)() const;
    bool (TPrintDataObjectBestell::*IsFirst)() const;
    void (TPrintDataObjectBestell::*Next)();
    int (TPrintDataObjectBestell::*Get)() const;
    void (TPrintDataObjectBestell::*Set)(int);
    int (TPrintDataObjectBestell::*GetPass)() const;
    void (TPrintDataObjectBestell::*SetPass)(int);
};

namespace
{

// Binds the table code to the position cursor and the list pass. The positions table and the
// position band move this same cursor.
const TPrintBestellCursor PositionCursor { &TPrintDataObjectBestell::IsPositionAtEnd,
    &TPrintDataObjectBestell::IsFirstPosition, &TPrintDataObjectBestell::NextPosition,
    &TPrintDataObjectBestell::GetPositionCursor, &TPrintDataObjectBestell::SetPositionCursor,
    &TPrintDataObjectBestell::GetListPass, &TPrintDataObjectBestell::SetListPass };

// Binds the same code to the charge cursor and its own pass, so printing charges does not disturb
// the place in the positions.
const TPrintBestellCursor ChargeCursor { &TPrintDataObjectBestell::IsChargeAtEnd,
    &TPrintDataObjectBestell::IsFirstCharge, &TPrintDataObjectBestell::NextCharge,
    &TPrintDataObjectBestell::GetChargeCursor, &TPrintDataObjectBestell::SetChargeCursor,
    &TPrintDataObjectBestell::GetChargePass, &TPrintDataObjectBestell::SetChargePass };

} // namespace

TPrintBestellTable::TPrintBestellTable(
    TPrintConfigBaseObject *owner, const TPrintBestellCursor &cursor)
    : TPrintTableObject(owner)
    , m_cursor(cursor)
{
    NameProperty()->Visible = false;
}

TPrintDataObjectBestell *TPrintBestellTable::Provider()
{
    return OrderProvider(*this);
}

// The index is not used: whatever the base class passes, the rows are filled from the record at
// the provider's cursor.
void TPrintBestellTable::FillCells(int, TPrintTableObjectRows &rows)
{
    FillRows(rows, Provider());
}

void TPrintBestellTable::ApplyRowFilters(int, TPrintTableObjectRows &rows)
{
    FilterRows(rows, Provider());
}

// Reports the end when there is no provider, so a table outside an order print does not wait for
// records.
bool TPrintBestellTable::IsEndOfData()
{
    TPrintDataObjectBestell *provider = Provider();
    return !provider || (provider->*m_cursor.AtEnd)();
}

// True just while the cursor stands on the first record and that record exists. With 3 records it
// is true at cursor 0 and false from 1 on; with none it is false at once.
bool TPrintBestellTable::HasData()
{
    TPrintDataObjectBestell *provider = Provider();
    return provider && (provider->*m_cursor.IsFirst)() && !(provider->*m_cursor.AtEnd)();
}

void TPrintBestellTable::NextRecord()
{
    if (TPrintDataObjectBestell *provider = Provider())
        (provider->*m_cursor.Next)();
}

// The whole data position is the record index, so saving and restoring it is enough to go back to
// a record. The narrowing in RestoreDataPosition loses nothing for a value saved here, because it
// came from an int.
qint64 TPrintBestellTable::SaveDataPosition()
{
    TPrintDataObjectBestell *provider = Provider();
    return provider ? (provider->*m_cursor.Get)() : 0;
}

void TPrintBestellTable::RestoreDataPosition(qint64 position)
{
    if (TPrintDataObjectBestell *provider = Provider())
        (provider->*m_cursor.Set)(int(position));
}

// The pass is kept in the provider and not in the table, so it is part of the saved data state:
// when it changes while the record stays the same, the root's Print still sees progress.
int TPrintBestellTable::GetColumnPage()
{
    TPrintDataObjectBestell *provider = Provider();
    return provider ? (provider->*m_cursor.GetPass)() : 0;
}

void TPrintBestellTable::SetColumnPage(int index)
{
    if (TPrintDataObjectBestell *provider = Provider())
        (provider->*m_cursor.SetPass)(index);
}

// --- positions table ----------------------------------------------------------------------------

TPrintViewerBestellLstObject::TPrintViewerBestellLstObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner, PositionCursor)
{
}

// Any place below an order layout root will do, not just a direct child of it.
bool TPrintViewerBestellLstObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInOrderLayout(parent);
}

QString TPrintViewerBestellLstObject::DisplayName()
{
    return TranslateW(u"!!Bestell-Liste"_s);
}

void TPrintViewerBestellLstObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    // The base class has to answer first, because PositionDataState adjusts its result and sets
    // the exhausted state only if the state is still unset.
    TPrintTableObject::GetDataState(state, complete, hasData);
    PositionDataState(Provider(), state, complete, hasData);
}

// --- charges table -------------------------------------------------------------------------------

TPrintViewerBestellQuoteAddCharges::TPrintViewerBestellQuoteAddCharges(
    TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner, ChargeCursor)
{
}

// Besides lying in an order layout, this needs the quotation system to be switched on in that
// layout's configuration.
bool TPrintViewerBestellQuoteAddCharges::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return QuotationSystemOn(parent);
}

QString TPrintViewerBestellQuoteAddCharges::DisplayName()
{
    return TranslateW(u"!!Liste der Zusatzkosten"_s);
}

void TPrintViewerBestellQuoteAddCharges::GetDataState(int &state, bool &complete, bool &hasData)
{
    // The charges do not hold the list back: the band of the charges prints
    // once the positions are complete, with its table in it.
    TPrintPageObject::GetDataState(state, complete, hasData);
    // HasData() holds at the first charge only, and unlike the position test it needs a charge to
    // exist.
    if (HasData())
        hasData = true;
    TPrintDataObjectBestell *provider = Provider();
    // Remaining charges make the state pending but leave complete alone, where remaining positions
    // would set it to false. That is what lets the band print along with the finished list.
    if (provider && !provider->IsChargeAtEnd())
        state = 2;
    else if (state == 0)
        state = 1;
}

// --- position band -------------------------------------------------------------------------------

bool TPrintBandBestellPosition::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return TPrintBand::CanBeChildOf(parent) && LiesInOrderLayout(parent);
}

QString TPrintBandBestellPosition::DisplayName()
{
    return TranslateW(u"!!Gruppierung für eine Bestellposition"_s);
}

bool TPrintBandBestellPosition::HasMoreData()
{
    TPrintDataObjectBestell *provider = OrderProvider(*this);
    // Either reason is enough: positions still to come, or something the base band has not
    // finished.
    return (provider && !provider->IsPositionAtEnd()) || TPrintBand::HasMoreData();
}

// One call prints one position. The band has no table to move the cursor, so it does this itself.
bool TPrintBandBestellPosition::Print()
{
    PreparePage();
    const bool printed = TPrintBand::Print();
    // The step comes after printing because the fields in the band read the record at the cursor;
    // moving first would leave out position 0.
    if (TPrintDataObjectBestell *provider = OrderProvider(*this))
        provider->NextPosition();
    return printed;
}

void TPrintBandBestellPosition::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintBand::GetDataState(state, complete, hasData);
    // The same rule as for the positions table, so a page treats a list built from bands like one
    // built from a table.
    PositionDataState(OrderProvider(*this), state, complete, hasData);
}

// --- order kind
// ------------------------------------------------------------------------------------

TPrintPropertyOrderType::TPrintPropertyOrderType(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // The value is picked from a list: GetOptions gives the texts and SetOption receives the
    // chosen index.
    EditKind = pekOptions;
}

// The kinds come from the source of the root above the owner. Outside an order layout there is no
// root and the result is null, which the callers test for.
TZubBestellListeBase *TPrintPropertyOrderType::Source() const
{
    TPrintConfigBestell *root = OrderLayoutRoot(Owner());
    return root ? root->GetSource() : nullptr;
}

void TPrintPropertyOrderType::Assign(const TPrintProperty &source)
{
    // A property of another type is ignored and the number stays as it was.
    if (const auto *other = dynamic_cast<const TPrintPropertyOrderType *>(&source))
        Number = other->Number;
}

bool TPrintPropertyOrderType::IsEqual(const TPrintProperty &other) const
{
    const auto *kind = dynamic_cast<const TPrintPropertyOrderType *>(&other);
    return kind && kind->Number == Number;
}

void TPrintPropertyOrderType::GetOptions(QStringList &options) const
{
    options.clear();
    TZubBestellListeBase *source = Source();
    TPrintConfigBestell *root = OrderLayoutRoot(Owner());
    if (!source || !root)
        return;
    TBestellTypList kinds;
    // The texts are appended in the order the source gives. SetOption looks its index up in a list
    // fetched the same way, so sorting or filtering here alone would store the wrong kind.
    source->GetOrderKinds(kinds, root->Config());
    for (const auto &kind : kinds)
        options.append(kind->Texte.GetText(GetLanguage()));
}

void TPrintPropertyOrderType::SetOption(int index)
{
    // The fallback for an index out of range or a property outside an order layout; 0 is also the
    // number of the section registered under OrderName.
    Number = 0;
    TZubBestellListeBase *source = Source();
    TPrintConfigBestell *root = OrderLayoutRoot(Owner());
    if (!source || !root)
        return;
    TBestellTypList kinds;
    source->GetOrderKinds(kinds, root->Config());
    // Stores the kind's number and not the index. If the source lists kinds numbered 2, 0, 1,
    // index 0 stores 2 and index 1 stores 0.
    if (index >= 0 && index < int(kinds.size()))
        Number = kinds[size_t(index)]->Nr;
}

void TPrintPropertyOrderType::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The current number serves as the default, so a layout without this entry keeps the kind set
    // before, for instance by SetRegisteredName.
    Number = config.ReadInteger(path, Number);
}

void TPrintPropertyOrderType::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteInteger(path, Number);
}

QString TPrintPropertyOrderType::DisplayText() const
{
    // The plain number is shown when the source does not know the kind or cannot be reached, so a
    // stored kind stays visible even if the configuration no longer lists it.
    QString text = QString::number(Number);
    TZubBestellListeBase *source = Source();
    TPrintConfigBestell *root = OrderLayoutRoot(Owner());
    if (!source || !root)
        return text;
    TBestellTypList kinds;
    source->GetOrderKinds(kinds, root->Config());
    for (const auto &kind : kinds) {
        if (kind->Nr == Number)
            text = kind->Texte.GetText(GetLanguage());
    }
    return text;
}

// --- order kind section
// ----------------------------------------------------------------------------

TPrintBestellFormatTypSection::TPrintBestellFormatTypSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    OrderType = new TPrintPropertyOrderType(u"OrderType"_s, this, u"!!Bestellungsart"_s);
    MainIndexData->Visible = false;
}

void TPrintBestellFormatTypSection::SetRegisteredName(const QString &name)
{
    // The registered name decides the preset order kind: the quote name gives 2, the order name 0
    // and the request name 1. With another name the number is left as it is, and the user can
    // change it through the property later.
    TPrintSection::SetRegisteredName(name);
    if (name == QuoteName)
        OrderType->Number = 2;
    else if (name == OrderName)
        OrderType->Number = 0;
    else if (name == RequestName)
        OrderType->Number = 1;
}

QString TPrintBestellFormatTypSection::DisplayName()
{
    return TranslateW(u"!!Steuerungsabschnitt Bestelltypen"_s);
}

bool TPrintBestellFormatTypSection::Print()
{
    TPrintDataObjectBestell *provider = OrderProvider(*this);
    // Only a section whose number equals the kind of the loaded order prints. For an order of kind
    // 2, sections with 0 or 1 return false, and the root's repeat loop then moves on to the next
    // child instead of asking them again.
    if (!provider || provider->GetOrderKind() != OrderType->Number)
        return false;
    return TPrintSection::Print();
}

// --- dealer logo ---------------------------------------------------------------------------------

bool TPrintQuoteIconObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    // The same condition as for the charges table: an order layout with the quotation system on.
    return QuotationSystemOn(parent);
}

QString TPrintQuoteIconObject::DisplayName()
{
    return TranslateW(u"!!Firmenlogo"_s) + u' ' + Name();
}

void TPrintQuoteIconObject::PreparePage()
{
    TPrintDrawingObject::PreparePage();
    // Drops the remembered file, so the next Print asks the provider again.
    m_fetched = false;
}

bool TPrintQuoteIconObject::Print()
{
    if (!IsPrintable())
        return false;
    // The file name is fetched once after each preparation and reused if the object prints
    // repeatedly, which spares the provider the lookup.
    if (!m_fetched) {
        TPrintDataObjectBestell *provider = OrderProvider(*this);
        m_file = provider ? provider->GetLogoFile() : QString();
        m_fetched = true;
    }
    // a logo that is not there leaves the place empty
    if (!m_file.isEmpty() && QFileInfo(m_file).isFile())
        TPrintDrawingObject::Print();
    // Also true when no logo was drawn, so the object counts as printed; false is kept for an
    // object that is not printable.
    return true;
}

// --- registration
// ----------------------------------------------------------------------------------

void RegisterOrderPrintClasses()
{
    RegisterPrintClass<TPrintBandBestellPosition>(1);
    RegisterPrintClass<TPrintViewerBestellLstObject>(1);
    // One class is registered under three names, one for each order kind, and once more without a
    // name. SetRegisteredName turns these names into the preset number, so a new name needs a
    // branch there.
    RegisterPrintClass<TPrintBestellFormatTypSection>(
        0, TPrintBestellFormatTypSection::QuoteName.toString());
    RegisterPrintClass<TPrintBestellFormatTypSection>(
        0, TPrintBestellFormatTypSection::OrderName.toString());
    RegisterPrintClass<TPrintBestellFormatTypSection>(
        0, TPrintBestellFormatTypSection::RequestName.toString());
    RegisterPrintClass<TPrintBestellFormatTypSection>(1);
    RegisterPrintClass<TPrintViewerBestellQuoteAddCharges>(1);
    RegisterPrintClass<TPrintQuoteIconObject>(1);
    RegisterPrintClass<TPrintConfigBestell>(1);
    // the layouts window offers the order list's layout (the quotation
    // system's forms print through the same root)
    RegisterPrintLayoutKind({ 2, TPrintConfigBestell::StaticClassName.toString(),
        u"!!Bestellliste drucken"_s, TPrintConfigBestell::LayoutKey.toString(),
        [](TZubConfig &config, TPrintConfigBaseObject *parent) {
            // The parent is set before loading, so lookups up the parent chain already work while
            // the layout is read. The root's own configuration is the one passed in, and ownership
            // goes to the caller.
            auto layout = std::make_unique<TPrintConfigBestell>(nullptr, &config);
            layout->SetParent(parent);
            layout->LoadLayout(config);
            // When nothing is stored, the default layout is built, as the print run does, so the
            // window shows what would print.
            if (layout->IsEmpty())
                layout->BuildDefault();
            return std::unique_ptr<TPrintConfigBaseObject>(std::move(layout));
        },
        [](TPrintConfigBaseObject &root) {
            // A root of another class is left unchanged.
            if (auto *layout = dynamic_cast<TPrintConfigBestell *>(&root))
                layout->BuildDefault();
        } });
}
