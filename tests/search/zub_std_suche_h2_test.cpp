// The parts search page on the demo catalogue in a real H2 database: the
// configured search fields, the start button's rules, the hits reaching the
// grid in batches, Escape stopping a search, the part-history fallback and
// ordering several rows.

#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "search/zub_parts_search.h"

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_sql_trace.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "controls/zub_base_select.h"
#include "controls/zub_edit_control.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "search_form_fixture.h"
#include "zub_demo_h2.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace
{

using searchtest::EditorFieldNames;

// Demo part texts hold these words.
const QString AnyText = u"*"_s;

class StdSucheTest : public zubtest::TDemoH2Test
{
protected:
    // The parts-list row of a grid row and the material of a parts-list
    // row, each read by its key; empty when there is none.
    TZubRecord RowOf(const TFormStdSuche &form, int row)
    {
        TZubRecord katalog;
        const TResultEntryInfo *entry = form.ResultGrid()->Entry(row);
        if (!entry
            || !dbs.ReadRecord(katalog, u"KATALOG"_s,
                { entry->Record.ValueOrEmpty(u"K_VARI"_s), entry->Record.ValueOrEmpty(u"K_VER"_s),
                    entry->Record.ValueOrEmpty(u"K_LFDNR"_s) },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }))
            return TZubRecord();
        return katalog;
    }
    TZubRecord MaterialOf(const TZubRecord &katalog)
    {
        TZubRecord material;
        if (!dbs.ReadRecord(material, u"MAT"_s,
                { katalog.ValueOrEmpty(u"K_MATNR"_s), katalog.ValueOrEmpty(u"K_MVER"_s) },
                { u"M_MATNR"_s, u"M_VER"_s }))
            return TZubRecord();
        return material;
    }

    void TearDown() override
    {
        SetPartHistoryService({});
        SetAssemblyPickerService({});
        SetAssemblyLinkCheckService({});
        SetEntryOrderableService({});
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    auto NewForm() { return searchtest::NewSearchForm<TFormStdSuche>(demo); }

    // A form on the screen whose searches draw their first rows once they
    // have lasted quietMs; what showing it queued is done.
    auto ShownForm(qint64 quietMs)
    {
        auto form = NewForm();
        form->ResultGrid()->QuietMs = quietMs;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return form;
    }

    static TQKEditControl *Editor(const TFormStdSuche &form, const QString &name)
    {
        for (const TSearchEditor &entry : form.Editors())
            if (entry.FieldName == name)
                return entry.Editor;
        return nullptr;
    }

    void WriteSearchFields(const QStringList &names)
    {
        TStuecklistenFelder layout;
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(u"DATABASE\\Suchnachfelder"_s, layout);
    }

    // A material number of the demo that is used in a parts list.
    QString UsedMaterial()
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        const QString assembly = rows.GetRecord(0)->Value(u"K_SACH"_s);
        dbs.ReadRecords(rows, u"KATALOG"_s, { assembly }, { u"K_VARI"_s });
        for (int i = 0; i < rows.Count(); ++i)
            if (!rows.GetRecord(i)->ValueOrEmpty(u"K_MATNR"_s).isEmpty()
                && rows.GetRecord(i)->ValueOrEmpty(u"K_SACH"_s).isEmpty())
                return rows.GetRecord(i)->Value(u"K_MATNR"_s);
        return QString();
    }
};

} // namespace

TEST_F(StdSucheTest, SearchFields_DefaultAndOnlyTypableDescribedOnes)
{
    // the demo configures its search fields; this catalogue has none
    config.DeleteKey(u"DATABASE\\Suchnachfelder"_s);
    auto form = NewForm();
    EXPECT_EQ(EditorFieldNames(*form), QStringList { u"MAT.M_TEXTNR"_s });

    // a price field and a field the dictionary does not know are left out
    WriteSearchFields(
        { u"MAT.M_BESTNR"_s, u"PREISE.P_PREIS"_s, u"MAT.NO_SUCH_FIELD"_s, u"KATALOG.K_MATNR"_s });
    form->SettingsChanged();
    EXPECT_EQ(EditorFieldNames(*form), (QStringList { u"MAT.M_BESTNR"_s, u"KATALOG.K_MATNR"_s }));
    EXPECT_TRUE(form->KnowsField(u"KATALOG.K_MATNR"_s));
    EXPECT_FALSE(form->KnowsField(u"PREISE.P_PREIS"_s));
    // the result columns fall back to the defaults
    EXPECT_GT(form->ResultLayout().Count(), 0);

    // the search text for the quick search: one field with a value gives
    // it without added wildcards, two give nothing
    QString text;
    QString field;
    form->SetSearchValue(u"B-12"_s, u"MAT.M_BESTNR"_s);
    form->GetSearchText(text, field);
    EXPECT_EQ(text, u"B-12"_s);
    EXPECT_EQ(field, u"MAT.M_BESTNR"_s);
    Editor(*form, u"KATALOG.K_MATNR"_s)->SetValue(u"4711"_s);
    form->GetSearchText(text, field);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(field.isEmpty());
    form->ClearFields();
    form->GetSearchText(text, field);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(StdSucheTest, ScopeAndLanguageRows_EachLabelStandsLeftOfItsFieldOnItsLine)
{
    config.WriteBool(u"VIEWER\\MitSprachSuche"_s, true);
    auto form = NewForm();
    ASSERT_FALSE(form->ComboSucheInSprache->isHidden()) << "the demo has search languages";
    form->show();
    QCoreApplication::processEvents();
    const auto inForm = [&form](const QWidget *widget) {
        return QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    };
    const struct {
        const char *name;
        QWidget *label;
        QWidget *field;
    } rows[] = { { "scope", form->LabelSucheIn, form->ComboSucheIn },
        { "language", form->LabelSucheInSprache, form->ComboSucheInSprache } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect label = inForm(row.label);
        const QRect field = inForm(row.field);
        EXPECT_LT(label.right(), field.left());
        EXPECT_TRUE(field.top() <= label.center().y() && label.center().y() <= field.bottom())
            << label.center().y() << " beside " << field.top() << ".." << field.bottom();
    }
    EXPECT_GT(inForm(form->ComboSucheInSprache).top(), inForm(form->ComboSucheIn).bottom());
}

TEST_F(StdSucheTest, StartButton_NeedsAnAcceptableValue)
{
    struct Row {
        bool allowWildcards;
        QString value;
        bool enabled;
    };
    const Row rows[] = {
        { true, QString(), false },
        { true, u"  "_s, false },
        { true, u"*"_s, true },
        { false, u"*"_s, false },
        { false, u"* ?"_s, false },
        { false, u"Sch*"_s, true },
    };
    for (const Row &row : rows) {
        config.WriteBool(u"DATABASE\\Suche\\AllowWildCardSearch"_s, row.allowWildcards);
        auto form = NewForm();
        ASSERT_TRUE(form->SetSearchValue(row.value, u"MAT.M_TEXTNR"_s));
        form->UpdateButtons();
        EXPECT_EQ(form->OKBtn->isEnabled(), row.enabled)
            << row.allowWildcards << " '" << row.value.toStdString() << "'";
    }
    // another search running elsewhere holds the button
    auto form = NewForm();
    form->SetSearchValue(u"Sch*"_s, u"MAT.M_TEXTNR"_s);
    form->OnQueryBusy = [](QObject *, bool &busy) { busy = true; };
    form->UpdateButtons();
    EXPECT_FALSE(form->OKBtn->isEnabled());
}

// A search that has lasted repaints what it changes: the start button's
// caption, the grid's rows (the first row at once). The buttons beside the
// start button stay where they are, the page around the grid is not drawn
// again, nor the grid's frame for its first row (later rows may bring the
// scroll bar).
TEST_F(StdSucheTest, Search_RepaintsTheButtonAndTheRowsAlone)
{
    auto form = ShownForm(0); // every search has lasted
    TQKStringGrid *grid = form->ResultGrid()->Grid();
    auto *title = form->ResultGrid()->findChild<QLabel *>();
    ASSERT_NE(title, nullptr);
    const QSize startSize = form->OKBtn->size();
    struct TWatch : QObject {
        QList<QObject *> Still;
        QList<QObject *> Fixed;
        TQKStringGrid *Frame = nullptr;
        QObject *Rows = nullptr;
        QStringList Faults;
        int RowPaints = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched == Rows)
                ++RowPaints;
            else if (event->type() == QEvent::Paint && Still.contains(watched))
                Faults.append(watched->objectName() + u" drawn"_s);
            else if (event->type() == QEvent::Paint && watched == Frame && Frame->RowCount() <= 1)
                Faults.append(u"the grid's frame drawn with %1 rows"_s.arg(Frame->RowCount()));
            else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize)
                && Fixed.contains(watched))
                Faults.append(watched->objectName() + u" moved"_s);
            return false;
        }
    } watch;
    watch.Still = { title, form->ComboSucheIn, form->lblHint };
    watch.Frame = grid;
    watch.Fixed = { form->OKBtn, form->Btn_Clear, form->Btn_Order };
    watch.Rows = grid->viewport();
    qApp->installEventFilter(&watch);
    QString during;
    form->OnSearchEnd = [&](QObject *) { during = form->OKBtn->text(); };
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->UpdateButtons();
    ASSERT_TRUE(form->OKBtn->isEnabled());
    QTest::mouseClick(form->OKBtn, Qt::LeftButton); // the search runs inside the click
    qApp->removeEventFilter(&watch);
    ASSERT_GT(form->GetRowCount(), 1);
    EXPECT_EQ(during, u"Suche abbrechen"_s);
    EXPECT_EQ(watch.Faults, QStringList());
    EXPECT_GE(watch.RowPaints, 1) << "the first row shows at once";
    EXPECT_EQ(form->OKBtn->size(), startSize);
    EXPECT_GE(form->OKBtn->width(), form->OKBtn->sizeHint().width());
}

// A search that ends within its quiet time draws nothing while it runs, not
// even its searching state; the page is drawn once after it, with the rows
// and the start button's caption back.
TEST_F(StdSucheTest, ShortSearch_DrawsThePageOnceAfterIt)
{
    auto form = ShownForm(3600 * 1000); // the search never lasts that long
    TQKStringGrid *grid = form->ResultGrid()->Grid();
    struct TWatch : QObject {
        QObject *Rows = nullptr;
        QObject *Start = nullptr;
        int RowPaints = 0;
        QStringList Captions; // of the start button when drawn
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            RowPaints += watched == Rows ? 1 : 0;
            if (watched == Start)
                Captions.append(static_cast<QPushButton *>(Start)->text());
            return false;
        }
    } watch;
    watch.Rows = grid->viewport();
    watch.Start = form->OKBtn;
    qApp->installEventFilter(&watch);
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->UpdateButtons();
    ASSERT_TRUE(form->OKBtn->isEnabled());
    QCoreApplication::processEvents();
    watch.Captions.clear();
    // (the button draws itself as pressed and released before the search)
    QTest::mouseClick(form->OKBtn, Qt::LeftButton); // the search runs inside the click
    EXPECT_EQ(watch.RowPaints, 0) << "nothing drawn while the search runs";
    ASSERT_GT(form->GetRowCount(), 1);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    EXPECT_GE(watch.RowPaints, 1) << "the rows drawn after the search";
    EXPECT_FALSE(watch.Captions.isEmpty()) << "the start button drawn after the search";
    EXPECT_FALSE(watch.Captions.contains(u"Suche abbrechen"_s))
        << "the searching state is never drawn";
    EXPECT_FALSE(form->ResultGrid()->PaintingSuspended());
}

// The start button takes both its captions at its size, also after its font
// grew.
TEST_F(StdSucheTest, StartButton_FitsBothCaptionsAfterAFontChange)
{
    auto form = NewForm();
    QPushButton *start = form->OKBtn;
    QFont font = start->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    start->setFont(font);
    const QString shown = start->text();
    for (const QString &caption : { u"Suche starten"_s, u"Suche abbrechen"_s }) {
        start->setText(caption);
        EXPECT_GE(start->minimumWidth(), start->sizeHint().width()) << caption.toStdString();
        EXPECT_EQ(start->minimumSize(), start->maximumSize());
    }
    start->setText(shown);
}

// Each flush: the hits it passes on and the grid rows shown before it.
struct Flush {
    int hits;
    int rowsBefore;
};

// Records the flushes of the form's searches (each flush ends by showing
// the count; the buffer still holds the hits it passed on).
QList<Flush> RecordFlushes(TFormStdSuche &form)
{
    auto flushes = std::make_shared<QList<Flush>>();
    auto rows = std::make_shared<int>(0);
    form.OnInfoTextChanged = [&form, flushes, rows](QObject *) {
        if (form.InfoText().isEmpty()) {
            *rows = 0;
            return;
        }
        flushes->append({ form.BufferedHits(), *rows });
        *rows = form.GetRowCount();
    };
    form.SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form.ClickStart();
    // the searches end with flushes of what is left, maybe nothing
    while (!flushes->isEmpty() && flushes->last().hits == 0)
        flushes->removeLast();
    return *flushes;
}

TEST_F(StdSucheTest, Hits_ReachTheGridInBatches)
{
    zubtest::TManualClock clock; // time stands still: only the batch size lets hits through
    auto form = NewForm();
    const QList<Flush> flushes = RecordFlushes(*form);
    int hits = 0;
    for (const Flush &flush : flushes)
        hits += flush.hits;
    ASSERT_GT(hits, 60) << "the demo catalogue should give many hits";
    ASSERT_GE(flushes.size(), 3);
    // the first hit at once, then each batch as large as the rows shown
    // before it, up to 27; the last flush takes the rest
    EXPECT_EQ(flushes.first().hits, 1);
    for (int i = 0; i + 1 < flushes.size(); ++i)
        EXPECT_EQ(flushes[i].hits, std::max(1, std::min(27, flushes[i].rowsBefore))) << i;
    EXPECT_LE(flushes.last().hits, 27);

    EXPECT_GT(form->GetRowCount(), 0);
    EXPECT_EQ(form->BufferedHits(), 0);
    EXPECT_EQ(form->InfoText(), QString::number(form->RowsAdded()) + u" Bauteile gefunden"_s);
    EXPECT_FALSE(form->IsBusy());
    EXPECT_EQ(form->OKBtn->text(), u"Suche starten"_s);
}

TEST_F(StdSucheTest, Hits_AfterASecondABatchGoesThroughWhateverItsSize)
{
    zubtest::TManualClock clock;
    // every look at the clock moves it on a second: no hit waits
    clock.SetAutoStep(1000);
    auto form = NewForm();
    const QList<Flush> flushes = RecordFlushes(*form);
    ASSERT_GT(flushes.size(), 60);
    for (const Flush &flush : flushes)
        EXPECT_LE(flush.hits, 1);
}

// The grid's rows as the user sees them: each row's values and keys, in
// row order.
QStringList GridRows(const TFormStdSuche &form)
{
    QStringList rows;
    for (int row = 0; row < form.ResultGrid()->Grid()->RowCount(); ++row) {
        const TResultEntryInfo *entry = form.ResultGrid()->Entry(row);
        if (!entry)
            continue;
        QStringList keys;
        for (const QString &name : { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_BESTFLAG"_s })
            keys.append(entry->Record.ValueOrEmpty(name));
        rows.append(keys.join(u'/') + u" | "_s + entry->RawValues.join(u" | "_s));
    }
    return rows;
}

TEST_F(StdSucheTest, Hits_ReadTogetherShowAsEachReadAlone)
{
    auto form = NewForm();
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    const QStringList together = GridRows(*form);
    ASSERT_GT(together.size(), 60);

    // the same hits, one at a time, and a hit without a row in between
    auto alone = NewForm();
    int added = 0;
    for (int row = 0; row < form->GetRowCount(); ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        added += alone->AddPartResult(alone->ResultLayout(), entry->Record.ValueOrEmpty(u"K_VARI"_s),
            entry->Record.ValueOrEmpty(u"K_VER"_s), entry->Record.ValueOrEmpty(u"K_LFDNR"_s));
    }
    EXPECT_EQ(added, together.size());
    EXPECT_EQ(GridRows(*alone), together);

    auto batch = NewForm();
    QList<QStringList> hits;
    for (int row = 0; row < 3; ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        hits.append({ entry->Record.ValueOrEmpty(u"K_VARI"_s),
            entry->Record.ValueOrEmpty(u"K_VER"_s), entry->Record.ValueOrEmpty(u"K_LFDNR"_s) });
    }
    hits.insert(1, { hits.at(0).at(0), hits.at(0).at(1), u"99999"_s });
    QList<int> each;
    EXPECT_EQ(batch->AddPartResults(batch->ResultLayout(), hits, [&](int n) { each.append(n); }),
        3);
    EXPECT_EQ(each, QList<int>({ 1, 0, 1, 1 }));
    EXPECT_EQ(GridRows(*batch), together.mid(0, 3));
}

// Texts the grid reads apart from the search's statement (those of the hits'
// assemblies, which many batches share) are read once a search: no text key
// is in two of the search's text reads, and the rows show as read alone.
TEST_F(StdSucheTest, Hits_TextsReadApartOnceASearch)
{
    zubtest::TManualClock clock; // only the batch size lets hits through: many batches
    auto form = NewForm();
    ClearSqlTrace();
    const QList<Flush> flushes = RecordFlushes(*form);
    ASSERT_GE(flushes.size(), 5);
    const QRegularExpression key(
        u"cast\\('([^']*)' as varchar\\), cast\\('([^']*)' as varchar\\), "
        u"cast\\('([^']*)' as varchar\\)"_s);
    std::map<QString, int> readIn; // text key, the reads that name it
    for (const TSqlTraceRow &row : GetSqlTrace()) {
        if (!row.Statement.contains(u"sprache"_s, Qt::CaseInsensitive))
            continue;
        std::set<QString> named;
        for (auto match = key.globalMatch(row.Statement); match.hasNext();) {
            const QRegularExpressionMatch one = match.next();
            named.insert(one.captured(1) + u'/' + one.captured(2) + u'/' + one.captured(3));
        }
        for (const QString &text : named)
            ++readIn[text];
    }
    ASSERT_FALSE(readIn.empty()) << "the demo's result columns should read texts apart";
    for (const auto &[text, reads] : readIn)
        EXPECT_EQ(reads, 1) << text.toStdString();

    auto alone = NewForm();
    for (int row = 0; row < form->GetRowCount(); ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        alone->AddPartResult(alone->ResultLayout(), entry->Record.ValueOrEmpty(u"K_VARI"_s),
            entry->Record.ValueOrEmpty(u"K_VER"_s), entry->Record.ValueOrEmpty(u"K_LFDNR"_s));
    }
    EXPECT_EQ(GridRows(*alone), GridRows(*form));
}

// The rows, materials and texts the search's own statement carries with its
// hits show exactly as the rows read alone by their keys: for a material
// field, a multilingual field and a parts-list field (whose statement joins
// the materials only to carry them), with and without a display filter;
// neither the hits' parts-list rows nor their materials are read again.
TEST_F(StdSucheTest, Hits_CarriedRowsShowAsEachReadAlone)
{
    struct TCase {
        QString Field;
        QString Value;
    };
    const QList<TCase> cases { { u"MAT.M_MATNR"_s, u"1*"_s }, { u"MAT.M_TEXTNR"_s, AnyText },
        { u"KATALOG.K_POS"_s, u"1*"_s } };
    for (const bool filtered : { false, true }) {
        if (filtered) {
            // rows at position 1 are hidden from here on
            auto typ = std::make_unique<TZubFilterTyp>();
            typ->Filtername = u"Position"_s;
            typ->Art = 1;
            typ->FilterLogic = 1;
            typ->FilterAktiv = true;
            typ->FilterValue = QStringList { u"1"_s };
            auto item = std::make_unique<TZubFilterItem>();
            item->Tabelle = u"KATALOG"_s;
            item->Von = u"K_POS"_s;
            typ->Items.Add(std::move(item));
            dbs.GetFilter()->AddFilterTyp(std::move(typ));
            dbs.GetFilter()->SetEnabled(true);
            ASSERT_TRUE(dbs.GetFilter()->IsActive());
        }
        for (const TCase &one : cases) {
            SCOPED_TRACE((one.Field + u' ' + one.Value + (filtered ? u" filtered"_s : QString()))
                    .toStdString());
            WriteSearchFields({ one.Field });
            auto form = NewForm();
            ASSERT_TRUE(Editor(*form, one.Field));
            form->SetSearchValue(one.Value, one.Field);
            ClearSqlTrace();
            form->ClickStart();
            const QStringList carried = GridRows(*form);
            ASSERT_GT(carried.size(), 5);
            // nor their materials, also where only parts-list fields decide
            // (the materials of the assemblies' head rows are read)
            const QList<TSqlTraceRow> trace = GetSqlTrace();
            std::set<QString> hitMaterials;
            std::set<QString> headMaterials;

            auto alone = NewForm();
            bool positionOne = false;
            for (int row = 0; row < form->GetRowCount(); ++row) {
                const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
                TZubRecord katalog;
                ASSERT_TRUE(dbs.ReadRecord(katalog, u"KATALOG"_s,
                    { entry->Record.ValueOrEmpty(u"K_VARI"_s), entry->Record.ValueOrEmpty(u"K_VER"_s),
                        entry->Record.ValueOrEmpty(u"K_LFDNR"_s) },
                    { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
                positionOne = positionOne || katalog.ValueOrEmpty(u"K_POS"_s) == u"1"_s;
                hitMaterials.insert(katalog.ValueOrEmpty(u"K_MATNR"_s));
                TZubRecord head;
                if (dbs.ReadModuleHeadRecord(head, katalog.ValueOrEmpty(u"K_VARI"_s),
                        katalog.ValueOrEmpty(u"K_VER"_s)))
                    headMaterials.insert(head.ValueOrEmpty(u"K_MATNR"_s));
                alone->AddPartResult(alone->ResultLayout(), entry->Record.ValueOrEmpty(u"K_VARI"_s),
                    entry->Record.ValueOrEmpty(u"K_VER"_s),
                    entry->Record.ValueOrEmpty(u"K_LFDNR"_s));
            }
            EXPECT_EQ(GridRows(*alone), carried);
            if (filtered) {
                EXPECT_FALSE(positionOne);
            }
            const QRegularExpression rowRead(u"select\\s+\\*\\s+from\\s+(katalog|mat)\\b"_s,
                QRegularExpression::CaseInsensitiveOption);
            for (const TSqlTraceRow &row : trace) {
                const QRegularExpressionMatch read = rowRead.match(row.Statement);
                if (!read.hasMatch())
                    continue;
                EXPECT_EQ(read.captured(1).toLower(), u"mat"_s) << row.Statement.toStdString();
                for (const QString &material : hitMaterials) {
                    if (!headMaterials.count(material)) {
                        EXPECT_FALSE(row.Statement.contains(u'\'' + material + u'\''))
                            << material.toStdString();
                    }
                }
            }
        }
    }
}

// The search's statement carries of the hits' rows and materials only the
// fields the grid and the order rules read (every field when a plug-in
// column is handed the record), and the hits show as each read alone by its
// keys: the layout's values, the orderable flag, the assembly icon.
TEST_F(StdSucheTest, Hits_CarriedFieldsAreThoseTheGridReads)
{
    struct TCase {
        QStringList Layout;
        bool EveryField;
    };
    const QList<TCase> cases {
        { { u"MAT.M_MATNR"_s, u"KATALOG.K_POS"_s, u"KATALOG.K_MENGE"_s, u"MAT.M_BESTNR"_s }, false },
        { { u"MAT.M_MATNR"_s, u"KATALOG.[Plugin]"_s }, true },
    };
    for (const TCase &one : cases) {
        SCOPED_TRACE(one.Layout.join(u", "_s).toStdString());
        TStuecklistenFelder layout;
        for (const QString &name : one.Layout) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            config.CompleteStuecklistenFeld(*field);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(u"DATABASE\\Suchfelder"_s, layout);
        WriteSearchFields({ u"MAT.M_MATNR"_s });
        auto form = NewForm();
        form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
        ClearSqlTrace();
        form->ClickStart();
        const QStringList carried = GridRows(*form);
        ASSERT_GT(carried.size(), 5);
        QString statement;
        for (const TSqlTraceRow &row : GetSqlTrace()) {
            if (row.Statement.contains(u"k_bestflag"_s, Qt::CaseInsensitive)
                && row.Statement.contains(u"m_bestflag"_s, Qt::CaseInsensitive))
                statement = row.Statement;
        }
        ASSERT_FALSE(statement.isEmpty()) << "the search's statement carries the order flags";
        EXPECT_EQ(statement.contains(u"k_art"_s, Qt::CaseInsensitive), one.EveryField)
            << statement.toStdString();
        EXPECT_EQ(statement.contains(u"m_status"_s, Qt::CaseInsensitive), one.EveryField);
        EXPECT_TRUE(statement.contains(u"k_sach"_s, Qt::CaseInsensitive));
        if (!one.EveryField) {
            EXPECT_TRUE(statement.contains(u"k_menge"_s, Qt::CaseInsensitive));
            EXPECT_TRUE(statement.contains(u"m_bestnr"_s, Qt::CaseInsensitive));
        }
        auto alone = NewForm();
        bool orderable = false;
        for (int row = 0; row < form->GetRowCount(); ++row) {
            const TZubRecord &keys = form->ResultGrid()->Entry(row)->Record;
            orderable = orderable || keys.ValueOrEmpty(u"K_BESTFLAG"_s) == u"1"_s;
            alone->AddPartResult(alone->ResultLayout(), keys.ValueOrEmpty(u"K_VARI"_s),
                keys.ValueOrEmpty(u"K_VER"_s), keys.ValueOrEmpty(u"K_LFDNR"_s));
        }
        EXPECT_EQ(GridRows(*alone), carried);
        EXPECT_TRUE(orderable);
    }
}

// The head rows of the hits' assemblies and of the assemblies the hits name
// are read together before the first of their hits is shown, those of a
// batch of the search's assemblies at once: no head row is asked twice, and
// every hit's icons are those of the levels each assembly's own read gives.
TEST_F(StdSucheTest, Hits_HeadRowsReadTogetherBeforeTheirHits)
{
    zubtest::TManualClock clock; // only the batch size lets hits through: many batches
    WriteSearchFields({ u"MAT.M_MATNR"_s });
    auto form = NewForm();
    form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
    ClearSqlTrace();
    form->ClickStart();
    ASSERT_GT(form->GetRowCount(), 5);
    // the head keys a statement asks: K_VARI, K_VER, K_SACH and K_SVER alike
    const QRegularExpression headKey(u"\\(cast\\('([^']*)' as varchar\\), cast\\('([^']*)' as "
                                     u"varchar\\), cast\\('\\1' as varchar\\), "
                                     u"cast\\('\\2' as varchar\\)\\)"_s);
    std::map<QString, int> askedIn;
    int headStatements = 0;
    int mostInOne = 0;
    for (const TSqlTraceRow &row : GetSqlTrace()) {
        int keys = 0;
        for (auto match = headKey.globalMatch(row.Statement); match.hasNext(); ++keys) {
            const QRegularExpressionMatch one = match.next();
            ++askedIn[one.captured(1) + u'/' + one.captured(2)];
        }
        headStatements += keys > 0 ? 1 : 0;
        mostInOne = std::max(mostInOne, keys);
    }
    ASSERT_GT(headStatements, 0) << "the hits' head rows are read by a list of their keys";
    // the demo's hits come from one batch of assemblies: all in one statement
    EXPECT_GT(mostInOne, 2);
    EXPECT_EQ(mostInOne, int(askedIn.size()));
    for (const auto &[assembly, reads] : askedIn)
        EXPECT_EQ(reads, 1) << assembly.toStdString();

    const auto levelIcon = [&](const QString &number, const QString &version) {
        QString level;
        dbs.GetModuleEbene(number, version, level);
        const QString icon = GetLevelIcon(config, level);
        return icon.isEmpty() ? u"ImgBaugruppe"_s : icon;
    };
    const TSectionInfos &sections = form->ResultGrid()->Sections();
    for (int row = 0; row < form->GetRowCount(); ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        ASSERT_TRUE(entry);
        const QString number = entry->Record.ValueOrEmpty(u"K_VARI"_s);
        const QString version = entry->Record.ValueOrEmpty(u"K_VER"_s);
        TZubRecord katalog;
        ASSERT_TRUE(dbs.ReadRecord(katalog, u"KATALOG"_s,
            { number, version, entry->Record.ValueOrEmpty(u"K_LFDNR"_s) },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        const QString named = katalog.ValueOrEmpty(u"K_SACH"_s);
        const QString namedVersion = katalog.ValueOrEmpty(u"K_SVER"_s);
        const QStringList expected { named.isEmpty() && namedVersion.isEmpty()
                ? u"ImgBauteil"_s
                : levelIcon(named, namedVersion),
            levelIcon(number, version) };
        QStringList icons;
        for (int i = 0; i < sections.Count() && i < entry->RawValues.size(); ++i) {
            const quint8 kind = sections.GetSection(i)->Kind;
            if (kind != TSectionInfo::ValueColumn && kind != TSectionInfo::LinkIcons)
                icons.append(entry->RawValues.at(i));
        }
        ASSERT_FALSE(icons.isEmpty());
        EXPECT_EQ(icons, expected.mid(0, icons.size())) << row;
    }
}

// A search in the same part of the catalogue as the one before reads its
// assemblies' head rows no more and shows the same rows; once the program
// wrote a text they show, the next search reads them again and shows it.
TEST_F(StdSucheTest, Hits_HeadRowsKeptOverSearchesUntilTheirTablesAreWritten)
{
    WriteSearchFields({ u"MAT.M_MATNR"_s });
    auto form = NewForm();
    form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
    const QRegularExpression headKey(u"\\(cast\\('([^']*)' as varchar\\), cast\\('([^']*)' as "
                                     u"varchar\\), cast\\('\\1' as varchar\\), "
                                     u"cast\\('\\2' as varchar\\)\\)"_s);
    const auto headReads = [&] {
        int reads = 0;
        for (const TSqlTraceRow &row : GetSqlTrace())
            reads += headKey.match(row.Statement).hasMatch() ? 1 : 0;
        return reads;
    };
    ClearSqlTrace();
    form->ClickStart();
    const QStringList first = GridRows(*form);
    ASSERT_GT(first.size(), 5);
    ASSERT_GT(headReads(), 0);

    ClearSqlTrace();
    form->ClickStart();
    EXPECT_EQ(headReads(), 0);
    EXPECT_EQ(GridRows(*form), first);

    // the text of a hit's assembly, which its usage column shows
    QString assembly;
    TZubRecord material;
    for (int row = 0; row < form->GetRowCount() && assembly.isEmpty(); ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        ASSERT_TRUE(entry);
        TZubRecord head;
        if (dbs.ReadModuleHeadRecord(head, entry->Record.ValueOrEmpty(u"K_VARI"_s),
                entry->Record.ValueOrEmpty(u"K_VER"_s))
            && dbs.ReadRecord(material, u"MAT"_s,
                { head.ValueOrEmpty(u"K_MATNR"_s), head.ValueOrEmpty(u"K_MVER"_s) },
                { u"M_MATNR"_s, u"M_VER"_s })
            && !material.ValueOrEmpty(u"M_TEXTNR"_s).isEmpty())
            assembly = entry->Record.ValueOrEmpty(u"K_VARI"_s);
    }
    ASSERT_FALSE(assembly.isEmpty()) << "a hit's assembly has a head row with a text";
    const QString language = form->ResultGrid()->Language;
    InOneTransaction([&] {
        TZubRecord text;
        text.SetValue(u"S_BENENN"_s, u"Renamed assembly"_s);
        dbs.UpdateRecord(u"SPRACHE"_s, { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s }, nullptr, text,
            { u"MAT.M_TEXTNR"_s, material.ValueOrEmpty(u"M_TEXTNR"_s), language });
    });
    ClearSqlTrace();
    form->ClickStart();
    EXPECT_GT(headReads(), 0);
    const QStringList renamed = GridRows(*form);
    ASSERT_EQ(renamed.size(), first.size());
    int shown = 0;
    for (const QString &row : renamed) {
        if (row.startsWith(assembly + u'/'))
            shown += row.contains(u"| Renamed assembly"_s) ? 1 : 0;
    }
    EXPECT_GT(shown, 0) << renamed.join(u'\n').toStdString();
}

// A search in the same part of the catalogue as the ones before takes its
// hits' texts and materials from those kept and has its statement read
// none; a text or material the program writes shows with the next search,
// and a search of more parts shows what a first search shows. Searched by a
// material field (the statement joins the materials for the condition) and
// by the row's material number (it joins them only to carry them).
TEST_F(StdSucheTest, Hits_TextsAndMaterialsKeptOverSearchesUntilTheirTablesAreWritten)
{
    for (const QString &searched : { u"MAT.M_MATNR"_s, u"KATALOG.K_MATNR"_s }) {
        SCOPED_TRACE(searched.toStdString());
        WriteSearchFields({ searched });
        const auto reads = [](const QString &what) {
            const QRegularExpression named(
                what, QRegularExpression::CaseInsensitiveOption);
            int count = 0;
            for (const TSqlTraceRow &row : GetSqlTrace())
                count += named.match(row.Statement).hasMatch() ? 1 : 0;
            return count;
        };
        const QString materialJoin = u"left outer join mat"_s;
        // the statements that read MAT: the search's own one when it searches
        // a material field, else none
        const QString materialTable = u"\\bmat\\b"_s;
        const int materialReads = searched.startsWith(u"MAT"_s) ? 1 : 0;
        const auto firstSearch = [&](const QString &value) {
            auto fresh = NewForm();
            fresh->SetSearchValue(value, searched);
            fresh->ClickStart();
            return GridRows(*fresh);
        };
        auto form = NewForm();
        form->SetSearchValue(u"1*"_s, searched);
        ClearSqlTrace();
        form->ClickStart();
        const QStringList first = GridRows(*form);
        ASSERT_GT(first.size(), 5);
        ASSERT_GT(reads(u"sprache"_s), 0);
        if (searched.startsWith(u"KATALOG"_s)) {
            ASSERT_EQ(reads(materialJoin), 1);
        }
        form->ClickStart();
        ClearSqlTrace();
        form->ClickStart();
        EXPECT_EQ(reads(u"sprache"_s), 0);
        EXPECT_EQ(reads(materialJoin), 0);
        EXPECT_EQ(reads(materialTable), materialReads);
        EXPECT_EQ(GridRows(*form), first);

        // the materials of two hits: the first one's text renamed, the
        // other one given that text
        std::vector<TZubRecord> materials;
        QList<int> materialRows; // the grid row of each
        for (int row = 0; row < form->GetRowCount() && materials.size() < 2; ++row) {
            const TZubRecord material = MaterialOf(RowOf(*form, row));
            ASSERT_GT(material.FieldCount(), 0);
            if (!material.ValueOrEmpty(u"M_TEXTNR"_s).isEmpty()
                && (materials.empty()
                    || (materials[0].ValueOrEmpty(u"M_TEXTNR"_s)
                            != material.ValueOrEmpty(u"M_TEXTNR"_s)))) {
                materials.push_back(material);
                materialRows.append(row);
            }
        }
        ASSERT_EQ(materials.size(), 2U);
        const QString language = form->ResultGrid()->Language;
        const QString name = u"Renamed part of "_s + searched;
        InOneTransaction([&] {
            TZubRecord text;
            text.SetValue(u"S_BENENN"_s, name);
            dbs.UpdateRecord(u"SPRACHE"_s, { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s }, nullptr,
                text, { u"MAT.M_TEXTNR"_s, materials[0].ValueOrEmpty(u"M_TEXTNR"_s), language });
            TZubRecord number;
            number.SetValue(u"M_TEXTNR"_s, materials[0].ValueOrEmpty(u"M_TEXTNR"_s));
            dbs.UpdateRecord(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, nullptr, number,
                { materials[1].ValueOrEmpty(u"M_MATNR"_s), materials[1].ValueOrEmpty(u"M_VER"_s) });
        });
        ClearSqlTrace();
        form->ClickStart();
        // the search's own statement carries them afresh
        const QList<TSqlTraceRow> trace = GetSqlTrace();
        const auto own = std::find_if(trace.begin(), trace.end(),
            [](const TSqlTraceRow &row) { return row.Statement.contains(u" like "_s); });
        ASSERT_NE(own, trace.end());
        EXPECT_TRUE(own->Statement.contains(u"sprache"_s)) << own->Statement.toStdString();
        EXPECT_EQ(own->Statement.contains(materialJoin), materialReads == 0)
            << own->Statement.toStdString();
        const QStringList renamed = GridRows(*form);
        ASSERT_EQ(renamed.size(), first.size());
        for (const int row : materialRows)
            EXPECT_TRUE(renamed.at(row).contains(u"| "_s + name)) << renamed.at(row).toStdString();
        EXPECT_EQ(renamed, firstSearch(u"1*"_s));
        // and so do the searches after it, which take them kept
        form->ClickStart();
        EXPECT_EQ(GridRows(*form), renamed);

        // and a search of more parts, after one part's were found kept
        auto narrow = NewForm();
        narrow->SetSearchValue(materials[1].ValueOrEmpty(u"M_MATNR"_s), searched);
        for (int i = 0; i < 3; ++i)
            narrow->ClickStart();
        ASSERT_GT(narrow->GetRowCount(), 0);
        ASSERT_LT(narrow->GetRowCount(), renamed.size());
        narrow->SetSearchValue(u"1*"_s, searched);
        narrow->ClickStart();
        EXPECT_EQ(GridRows(*narrow), renamed);
        // whose texts and materials the next searches keep
        narrow->ClickStart();
        ClearSqlTrace();
        narrow->ClickStart();
        EXPECT_EQ(reads(u"sprache"_s), 0);
        EXPECT_EQ(reads(materialTable), materialReads);
        EXPECT_EQ(GridRows(*narrow), renamed);

        // a search that finds nothing tells nothing of what the next needs
        narrow->SetSearchValue(u"NO-SUCH-PART"_s, searched);
        narrow->ClickStart();
        ASSERT_EQ(narrow->GetRowCount(), 0);
        narrow->SetSearchValue(u"1*"_s, searched);
        ClearSqlTrace();
        narrow->ClickStart();
        EXPECT_GT(reads(u"sprache"_s), 0);
        EXPECT_EQ(GridRows(*narrow), renamed);
    }
}

// The assemblies' icons kept over the searches follow a change of the
// settings: a level icon configured now shows with the next search's hits.
TEST_F(StdSucheTest, Hits_AssemblyIconsFollowTheSettings)
{
    WriteSearchFields({ u"MAT.M_MATNR"_s });
    auto form = NewForm();
    form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
    const auto assemblyIcons = [&] {
        QStringList icons;
        const TSectionInfos &sections = form->ResultGrid()->Sections();
        for (int row = 0; row < form->GetRowCount(); ++row) {
            const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
            QStringList rowIcons;
            for (int i = 0; i < sections.Count() && i < entry->RawValues.size(); ++i) {
                const quint8 kind = sections.GetSection(i)->Kind;
                if (kind != TSectionInfo::ValueColumn && kind != TSectionInfo::LinkIcons)
                    rowIcons.append(entry->RawValues.at(i));
            }
            icons.append(rowIcons.value(1));
        }
        return icons;
    };
    form->ClickStart();
    ASSERT_GT(form->GetRowCount(), 5);
    const QString icon = zubtest::NewFolder() + u"/level.png"_s;
    ASSERT_FALSE(assemblyIcons().contains(icon));

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(icon));
    TStuecklistenDescription levels;
    config.ReadStuecklistenDescription(levels);
    ASSERT_GT(levels.Count(), 0);
    for (int i = 0; i < levels.Count(); ++i)
        levels.GetEbene(i)->Icon = icon;
    config.WriteStuecklistenDescription(levels);
    form->SettingsChanged();
    form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
    form->ClickStart();
    const QStringList icons = assemblyIcons();
    ASSERT_GT(icons.size(), 5);
    for (const QString &shown : icons)
        EXPECT_EQ(shown, icon);
}

// The multilingual columns of the hits' own rows come with the search's
// statement and show exactly as texts read by their keys: in the database
// language and in a column's own language, a stored text with blanks around
// it, and one that is empty in the database language (shown through the
// fallback, so read apart).
TEST_F(StdSucheTest, Hits_CarriedTextsShowAsReadByKey)
{
    TStuecklistenFelder layout;
    for (const QString &name :
        { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s, u"MAT.M_TEXTNR"_s, u"KATALOG.K_POS"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        config.CompleteStuecklistenFeld(*field);
        if (layout.Count() == 2)
            field->Language = u"EN"_s;
        layout.Add(std::move(field));
    }
    ASSERT_TRUE(layout.GetFeld(1)->MultiLanguage);
    config.WriteStuecklistenFelder(u"DATABASE\\Suchfelder"_s, layout);
    WriteSearchFields({ u"MAT.M_MATNR"_s });
    const QString language = NewForm()->ResultGrid()->Language;
    ASSERT_FALSE(language.isEmpty());
    ASSERT_NE(language, u"EN"_s);

    // two parts' texts in the database language: one padded, one emptied
    QStringList numbers;
    QStringList parts;
    {
        auto probe = NewForm();
        probe->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
        probe->ClickStart();
        for (int row = 0; row < probe->GetRowCount() && numbers.size() < 2; ++row) {
            const TZubRecord material = MaterialOf(RowOf(*probe, row));
            ASSERT_GT(material.FieldCount(), 0);
            const QString number = material.ValueOrEmpty(u"M_TEXTNR"_s);
            if (!number.isEmpty() && !numbers.contains(number)) {
                numbers.append(number);
                parts.append(material.ValueOrEmpty(u"M_MATNR"_s));
            }
        }
    }
    ASSERT_EQ(numbers.size(), 2);
    InOneTransaction([&] {
        const QStringList keyNames { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s };
        TZubRecord padded;
        padded.SetValue(u"S_BENENN"_s, u"  Padded part\t "_s);
        dbs.UpdateRecord(u"SPRACHE"_s, keyNames, nullptr, padded,
            { u"MAT.M_TEXTNR"_s, numbers.at(0), language });
        TZubRecord emptied;
        emptied.SetValue(u"S_BENENN"_s, QString());
        dbs.UpdateRecord(u"SPRACHE"_s, keyNames, nullptr, emptied,
            { u"MAT.M_TEXTNR"_s, numbers.at(1), language });
    });

    auto form = NewForm();
    form->SetSearchValue(u"1*"_s, u"MAT.M_MATNR"_s);
    ClearSqlTrace();
    form->ClickStart();
    const QList<TSqlTraceRow> trace = GetSqlTrace();
    const QStringList carried = GridRows(*form);
    ASSERT_GT(carried.size(), 5);
    EXPECT_TRUE(carried.join(u'\n').contains(u"| Padded part |"_s))
        << carried.join(u'\n').toStdString();

    // no text that came with the hits is read again (the traced reads of
    // texts, in batches, name only the others)
    std::set<QString> carriedNumbers;
    for (int row = 0; row < form->GetRowCount(); ++row) {
        const TZubRecord material = MaterialOf(RowOf(*form, row));
        ASSERT_GT(material.FieldCount(), 0);
        const QString number = material.ValueOrEmpty(u"M_TEXTNR"_s);
        QString text;
        dbs.GetText(u"MAT.M_TEXTNR"_s, language, text, false, number);
        if (!text.isEmpty())
            carriedNumbers.insert(number);
    }
    ASSERT_GT(carriedNumbers.size(), 3U);
    for (const TSqlTraceRow &row : trace) {
        if (!row.Statement.contains(u"sprache"_s, Qt::CaseInsensitive))
            continue;
        for (const QString &number : carriedNumbers)
            EXPECT_FALSE(row.Statement.contains(u'\'' + number + u'\''))
                << number.toStdString() << ": " << row.Statement.toStdString();
    }

    auto alone = NewForm();
    for (int row = 0; row < form->GetRowCount(); ++row) {
        const TResultEntryInfo *entry = form->ResultGrid()->Entry(row);
        alone->AddPartResult(alone->ResultLayout(), entry->Record.ValueOrEmpty(u"K_VARI"_s),
            entry->Record.ValueOrEmpty(u"K_VER"_s), entry->Record.ValueOrEmpty(u"K_LFDNR"_s));
    }
    EXPECT_EQ(GridRows(*alone), carried);
}

TEST_F(StdSucheTest, EscapeInTheGrid_StopsTheSearch)
{
    zubtest::TManualClock clock;
    int full = 0;
    {
        auto form = NewForm();
        form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
        form->ClickStart();
        full = form->GetRowCount();
    }
    auto form = NewForm();
    bool pressed = false;
    form->OnCountChanged = [&](QObject *, int, int rows) {
        if (rows > 0 && form->IsBusy() && !pressed) {
            pressed = true;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(form->ResultGrid()->Grid(), &escape);
        }
    };
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(form->IsCancelled());
    EXPECT_FALSE(form->IsBusy());
    EXPECT_LT(form->GetRowCount(), full);
}

TEST_F(StdSucheTest, HistoryFallback_OffersNewerThenOlderParts)
{
    WriteSearchFields({ u"KATALOG.K_MATNR"_s });
    const QString used = UsedMaterial();
    ASSERT_FALSE(used.isEmpty());

    QStringList asked;
    QList<std::pair<QString, QString>> answer;
    bool answerNewer = false;
    SetPartHistoryService([&](QWidget *, const QString &matNr, const QString &mVer, bool newer,
                              QList<std::pair<QString, QString>> &confirmed) {
        asked.append((newer ? u"newer:"_s : u"older:"_s) + matNr + u'/' + mVer);
        if (newer == answerNewer)
            confirmed = answer;
        return !confirmed.isEmpty();
    });

    auto form = NewForm();
    form->SetSearchValue(u"NO-SUCH-PART"_s, u"KATALOG.K_MATNR"_s);
    // off by default
    form->ClickStart();
    EXPECT_TRUE(asked.isEmpty());

    form->SetHistoryFallback(true);
    form->ClickStart();
    EXPECT_EQ(asked, (QStringList { u"newer:NO-SUCH-PART/"_s, u"older:NO-SUCH-PART/"_s }));
    EXPECT_EQ(form->GetRowCount(), 0);

    // a newer part the user confirms is searched at once; older ones are not offered
    asked.clear();
    answerNewer = true;
    answer = { { used, QString() } };
    form->ClickStart();
    EXPECT_EQ(asked, QStringList { u"newer:NO-SUCH-PART/"_s });
    EXPECT_GT(form->GetRowCount(), 0);
    QString value;
    Editor(*form, u"KATALOG.K_MATNR"_s)->GetValue(value);
    EXPECT_EQ(value, used);
}

TEST_F(StdSucheTest, LinkCheck_AskedOncePerAssemblyInARunAndAnewInTheNext)
{
    auto form = NewForm();
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    const QStringList all = GridRows(*form);
    ASSERT_GT(all.size(), 20);
    const QString refused = form->ResultGrid()->Entry(0)->Record.ValueOrEmpty(u"K_VARI"_s);
    int refusedRows = 0;
    for (const QString &row : all)
        refusedRows += row.startsWith(refused + u'/') ? 1 : 0;
    ASSERT_LT(refusedRows, all.size());

    // the main window's answer (a stand-in here): it cannot show one assembly
    std::map<QString, int> asked;
    QString cannotShow = refused;
    SetAssemblyLinkCheckService([&](const QString &assembly, const QString &version) {
        ++asked[assembly + u'/' + version];
        return assembly != cannotShow;
    });
    form->ClickStart();
    EXPECT_EQ(form->GetRowCount(), all.size() - refusedRows);
    for (const QString &row : GridRows(*form))
        EXPECT_FALSE(row.startsWith(refused + u'/')) << row.toStdString();
    ASSERT_FALSE(asked.empty());
    for (const auto &[assembly, count] : asked)
        EXPECT_EQ(count, 1) << assembly.toStdString();

    // the next search asks again and shows what the window can show now
    asked.clear();
    cannotShow.clear();
    form->ClickStart();
    EXPECT_EQ(GridRows(*form), all);
    for (const auto &[assembly, count] : asked)
        EXPECT_EQ(count, 1) << assembly.toStdString();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
        [&](const auto &one) { return one.first.startsWith(refused + u'/'); }));
}

TEST_F(StdSucheTest, OrderRules_TakenAnewForEachSearch)
{
    // the order rules of the orders folder (a stand-in here): first nothing
    // may be ordered, then everything
    bool orderable = false;
    SetEntryOrderableService([&](TZubDbs &) -> TEntryOrderable {
        const bool now = orderable;
        return [now](const TZubRecord &, const TZubRecord *) { return now; };
    });
    auto form = NewForm();
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    for (const bool rule : { false, true }) {
        orderable = rule;
        form->ClickStart();
        ASSERT_GT(form->GetRowCount(), 20);
        for (int row = 0; row < form->GetRowCount(); ++row)
            EXPECT_EQ(form->ResultGrid()->Entry(row)->Record.ValueOrEmpty(u"K_BESTFLAG"_s),
                rule ? u"1"_s : u"0"_s)
                << row;
    }
}

TEST_F(StdSucheTest, OrderOfSeveralRows_SkipsThoseNotOrderable)
{
    auto form = NewForm();
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    TQKStringGrid *grid = form->ResultGrid()->Grid();
    ASSERT_GT(grid->RowCount(), 20);

    int orderable = 0;
    int notOrderable = 0;
    for (int row = 0; row < grid->RowCount(); ++row) {
        const TResultEntryInfo &entry = *form->ResultGrid()->Entry(row);
        const QString flag = entry.Record.ValueOrEmpty(u"K_BESTFLAG"_s);
        (flag == u"1"_s ? orderable : notOrderable) += 1;
        // an orderable row links to the basket with its hint, another has no link
        const bool linked = flag == u"1"_s;
        EXPECT_EQ(entry.LinkTargets, linked ? QStringList { u"ImgShopBasket"_s } : QStringList())
            << row;
        EXPECT_EQ(entry.Hints.value(u"ImgShopBasket"_s), linked ? u"Bestellung"_s : QString())
            << row;
    }
    ASSERT_GT(notOrderable, 0) << "the demo should hold parts that cannot be ordered";
    grid->selectAll();

    int handed = -1;
    ZubAppEvents().OnAddRecordsToBasket = [&](QObject *, TZubRecords *records, bool, bool,
                                              const TNavigationPath *, int) {
        handed = records->Count();
        for (int i = 0; i < records->Count(); ++i)
            EXPECT_EQ(records->GetRecord(i)->ValueOrEmpty(u"K_BESTFLAG"_s), u"1"_s);
        return true;
    };
    form->Order(true);
    EXPECT_EQ(handed, orderable);
}

TEST_F(StdSucheTest, OrderingSwitchedOff_NoButtonNoMenuEntryNothingOrdered)
{
    auto form = NewForm();
    form->SetOrderButtonVisible(false);
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    TQKStringGrid *grid = form->ResultGrid()->Grid();
    ASSERT_GT(grid->RowCount(), 0);
    EXPECT_TRUE(form->Btn_Order->isHidden());

    int handed = 0;
    ZubAppEvents().OnAddRecordsToBasket
        = [&](QObject *, TZubRecords *, bool, bool, const TNavigationPath *, int) {
              ++handed;
              return true;
          };
    ZubAppEvents().OnAddToBasket
        = [&](QObject *, const QString &, int, int, const QString &, const QString &) {
              ++handed;
              return true;
          };
    // a part the catalogue lets order, alone and with all others
    int part = -1;
    for (int row = 0; row < grid->RowCount() && part < 0; ++row) {
        if (form->ResultGrid()->Entry(row)->Record.ValueOrEmpty(u"K_BESTFLAG"_s) == u"1"_s)
            part = row;
    }
    ASSERT_GE(part, 0);
    grid->SelectRow(part);
    form->ResultGrid()->UpdateMenu();
    EXPECT_FALSE(form->ResultGrid()->Action(u"menuOrder"_s)->isVisible());
    EXPECT_FALSE(form->HasOrderableSelection());
    form->Order(false);
    grid->selectAll();
    form->Order(true);
    EXPECT_EQ(handed, 0);

    // switched on again, the same part is ordered
    form->SetOrderButtonVisible(true);
    grid->SelectRow(part);
    form->ResultGrid()->UpdateMenu();
    EXPECT_TRUE(form->ResultGrid()->Action(u"menuOrder"_s)->isVisible());
    form->Order(false);
    EXPECT_EQ(handed, 1);
}

TEST_F(StdSucheTest, Scope_ChosenThroughTheAssemblyPickerNarrowsTheSearch)
{
    {
        auto form = NewForm();
        EXPECT_FALSE(form->ComboSucheIn->isEnabled()) << "no picker, no choice";
    }
    TZubRecords top;
    dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
    ASSERT_GT(top.Count(), 0);
    const QString assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
    const QString version = top.GetRecord(0)->Value(u"K_SVER"_s);

    QStringList calls;
    SetAssemblyPickerService([&](QString &number, QString &chosenVersion, QString &caption,
                                 bool useFilter, QWidget *, const QString &rootNumber,
                                 const QString &rootVersion, const QString &, int depthLimit) {
        calls.append(u"%1/%2 %3 %4"_s.arg(rootNumber, rootVersion)
                         .arg(useFilter ? u"filter"_s : u"all"_s)
                         .arg(depthLimit));
        number = assembly;
        chosenVersion = version;
        caption = u"Gewählt"_s;
        return true;
    });
    auto form = NewForm();
    EXPECT_TRUE(form->ComboSucheIn->isEnabled());
    form->SetSearchValue(AnyText, u"MAT.M_TEXTNR"_s);
    form->ClickStart();
    const int everywhere = form->GetRowCount();

    form->ChooseScope();
    SetAssemblyPickerService({});
    EXPECT_EQ(calls, QStringList { u"0/ filter -1"_s });
    EXPECT_EQ(form->ComboSucheIn->text(), u"Gewählt"_s);
    TNavigationPath path;
    form->GetRootPath(path);
    EXPECT_EQ(path.GetLastModule(), assembly);
    QStringList root;
    ASSERT_TRUE(form->GetRoot(root));
    EXPECT_EQ(root, (QStringList { u"0"_s, QString() })) << "the kept root stays";

    form->ClickStart();
    EXPECT_GT(form->GetRowCount(), 0);
    EXPECT_LE(form->GetRowCount(), everywhere);
    for (int row = 0; row < form->GetRowCount(); ++row)
        EXPECT_NE(form->ResultGrid()->Entry(row)->Record.ValueOrEmpty(u"K_VARI"_s), u"0"_s);

    // another root empties the results
    form->SetRoot(assembly, version, false);
    EXPECT_EQ(form->GetRowCount(), 0);
    EXPECT_FALSE(form->ComboSucheIn->isEnabled());
}

TEST_F(StdSucheTest, History_SearchedValuesAreHandedOnOnlyWhenSwitchedOn)
{
    QStringList added;
    for (bool on : { false, true }) {
        config.WriteBool(u"DATABASE\\Suche\\AutoCompletion"_s, on);
        auto form = NewForm();
        form->OnAddHistory = [&](quint8 kind, const QString &table, const QString &field,
                                 const QString &value) {
            added.append(u"%1 %2.%3=%4"_s.arg(kind).arg(table, field, value));
        };
        form->SetSearchValue(u"Schraube"_s, u"MAT.M_TEXTNR"_s);
        form->ClickStart();
    }
    EXPECT_EQ(added, QStringList { u"1 MAT.M_TEXTNR=Schraube"_s });
}

