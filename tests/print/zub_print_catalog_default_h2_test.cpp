// The catalogue layout the program prints with when none is stored, run on a
// small structure in a copy of the demo catalogue in H2: the contents, the
// drawings, one to a page, then the parts list with the columns of the
// on-screen list, the keyword index, every page headed and numbered, and
// the assemblies in the PDF outline; the layout stored and read back prints
// the same.

#include "print_catalog_fixture.h"

#include "print/zub_pdf_output.h"
#include "print/zub_print_catalog_default.h"
#include "print/zub_print_catalog_indexes.h"
#include "print/zub_print_catalog_run.h"

#include "support/zub_test_files.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>

using namespace cattest;
using printtest::PageTexts;

namespace
{

class CatalogDefaultH2 : public CatalogH2
{
protected:
    void SetUp() override
    {
        CatalogH2::SetUp();
        layout->SetDataObject(nullptr);
        BuildDefaultCatalogLayout(*layout);
        // an assembly with two drawings and five parts below the root
        Head(u"CR"_s);
        Row(u"CR"_s, 1, u"SQ"_s);
        Head(u"SQ"_s);
        for (int n = 1; n <= 5; ++n)
            Row(u"SQ"_s, n, QString(), 1);
        CopySheets(u"SQ"_s);
    }

    bool Run(TPrintConfig &printed, TQKVPEngine &into)
    {
        TCatalogPrintRequest request;
        request.RootModule = u"CR"_s;
        request.RootVersion = Ver;
        request.Languages = { u"DE"_s };
        runs.push_back(std::make_unique<TPrintDataObjectCatalog>());
        return RunCatalogPrint(printed, *runs.back(), dbs, vis, nullptr, into, request, &errors);
    }

    // the runs' providers, which keep the pages' drawings
    std::vector<std::unique_ptr<TPrintDataObjectCatalog>> runs;
    TQKVPEngine engine;
    TQKErrorCascade errors;
};

// The outline of the engine's document as "title@page" lines, indented by level.
QStringList Outline(const TQKVPEngine &engine)
{
    const QString file = zubtest::NewFolder() + u"/catalogue.pdf"_s;
    EXPECT_TRUE(SaveAsPdf(engine, file, u"test"_s));
    QPdfDocument document;
    EXPECT_EQ(document.load(file), QPdfDocument::Error::None);
    QPdfBookmarkModel model;
    model.setDocument(&document);
    QStringList lines;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex index = model.index(r, 0, parent);
            lines.append(QString(depth * 2, u' ')
                + index.data(int(QPdfBookmarkModel::Role::Title)).toString().trimmed() + u'@'
                + QString::number(index.data(int(QPdfBookmarkModel::Role::Page)).toInt()));
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return lines;
}

TEST_F(
    CatalogDefaultH2, DrawingsThenTheListUnderAHeading_EveryPageNumbered_AnOutlineEntryPerAssembly)
{
    ASSERT_TRUE(Run(*layout, engine)) << errors.Count();
    // the contents; CR has no drawing: its list alone; SQ: its two drawings,
    // then its list; the keyword index
    ASSERT_EQ(engine.PageCount(), 6) << errors.Count();
    const int pictures[] = { 0, 1, 1, 0 };
    for (int p = 2; p <= 5; ++p) {
        const QStringList texts = PageTexts(engine, p);
        SCOPED_TRACE(texts.join(u'|').toStdString());
        EXPECT_EQ(printtest::PagePictures(engine, p), pictures[p - 2]);
        // the drawings are there to be shown and saved after the run
        const TVPEPage *objects = engine.Pages().Item(p - 1);
        for (int i = 0; i < objects->Count(); ++i) {
            if (const auto *picture = dynamic_cast<const TVPEPictureObject *>(objects->Item(i))) {
                EXPECT_TRUE(QFileInfo::exists(picture->FileName))
                    << picture->FileName.toStdString();
            }
        }
        EXPECT_EQ(texts.first().trimmed().section(u"  "_s, p == 2 ? 0 : 1, p == 2 ? 0 : 1),
            p == 2 ? u"CR"_s : u"SQ"_s);
        EXPECT_EQ(texts.last(), u"Seite %1 von 6"_s.arg(p));
    }
    // the indexes number their pages as the parts lists do, in the same place
    const auto footer = [&](int page) {
        const TVPEPage *objects = engine.Pages().Item(page - 1);
        for (int i = objects->Count() - 1; i >= 0; --i) {
            if (const auto *text = dynamic_cast<const TVPEWideStringTextObject *>(objects->Item(i));
                text && text->Text.startsWith(u"Seite "_s))
                return std::make_tuple(int(text->HAlign), int(text->VAlign), text->Left, text->Top);
        }
        return std::make_tuple(-1, -1, -1, -1);
    };
    EXPECT_EQ(footer(1), footer(2));
    EXPECT_EQ(footer(6), footer(2));
    // the contents: chapter, assembly and the page it starts on
    EXPECT_EQ(printtest::PageLines(engine, 1),
        QStringList({ u"Inhaltsverzeichnis"_s, u"Kapitel | Baugruppe | Seite"_s,
            u" | CR  Maschine DM 200 | 2"_s, u"1 | SQ  Maschine DM 200 | 3"_s,
            u"Seite 1 von 6"_s }));
    // the keyword index: the text of every printed row, with its pages
    EXPECT_EQ(printtest::PageLines(engine, 6),
        QStringList({ u"Stichwortverzeichnis"_s, u"Stichwort | Seiten"_s,
            u"Maschine DM 200 | 2"_s, u"Maschine FM 200 | 5"_s, u"Seite 6 von 6"_s }));
    // the printed rows read in batches (of one row here) give the same keywords
    const auto describe = [](const std::vector<TPrintKeywordEntry> &keywords) {
        QStringList lines;
        for (const TPrintKeywordEntry &keyword : keywords) {
            QStringList pages;
            for (int page : keyword.Pages)
                pages << QString::number(page);
            lines << keyword.Text + u" | "_s + pages.join(u',');
        }
        return lines;
    };
    const QStringList whole
        = describe(TPrintKeywordIndexSection::CollectKeywords(*runs.back(), u"MAT.M_TEXTNR"_s));
    EXPECT_EQ(whole.size(), 2) << whole.join(u'\n').toStdString();
    for (int batch : { 1, 2 }) {
        EXPECT_EQ(describe(TPrintKeywordIndexSection::CollectKeywords(
                      *runs.back(), u"MAT.M_TEXTNR"_s, batch)),
            whole)
            << batch;
    }
    // a keyword of the row itself: its own number, whatever its page
    QSet<QString> numbers;
    const TPrintKeywordRows &printed = runs.back()->KeywordRows;
    for (int r = 0; r < printed.RowCount(); ++r)
        numbers.insert(printed.GetCell(2, r));
    QSet<QString> keywords;
    for (const TPrintKeywordEntry &keyword :
        TPrintKeywordIndexSection::CollectKeywords(*runs.back(), u"KATALOG.K_LFDNR"_s))
        keywords.insert(keyword.Text);
    EXPECT_EQ(keywords, numbers);
    // the list has the columns of the on-screen list, captions in the print
    // language, a row per entry
    const QStringList list = PageTexts(engine, 5);
    EXPECT_EQ(list.mid(1, 3), QStringList({ u"Pos"_s, u"Materialnummer"_s, u"Benennung"_s }));
    EXPECT_EQ(list.count(materials.at(1)), 5);
    EXPECT_EQ(PageTexts(engine, 3).first().left(3), u"1  "_s) << "the chapter heads the page";

    const QStringList outline = Outline(engine);
    ASSERT_EQ(outline.size(), 2) << outline.join(u'|').toStdString();
    EXPECT_TRUE(outline.at(0).startsWith(u"CR  "_s) && outline.at(0).endsWith(u"@1"_s))
        << outline.at(0).toStdString();
    EXPECT_TRUE(outline.at(1).startsWith(u"  1  SQ  "_s) && outline.at(1).endsWith(u"@2"_s))
        << outline.at(1).toStdString();
}

// What only the pass needs is freed before the pages are shown; the pages,
// their drawings and the outline written from them stay as printed.
TEST_F(CatalogDefaultH2, PassDataReleased_PagesDrawingsAndOutlineStay)
{
    ASSERT_TRUE(Run(*layout, engine));
    TPrintDataObjectCatalog &provider = *runs.back();
    ASSERT_GT(provider.Assemblies.Count(), 0);
    ASSERT_GT(provider.KeywordRows.RowCount(), 0);
    std::vector<QStringList> pages;
    for (int p = 1; p <= engine.PageCount(); ++p)
        pages.push_back(PageTexts(engine, p));
    const QStringList outline = Outline(engine);
    ASSERT_EQ(outline.size(), 2);

    provider.ReleasePassData(&engine);
    EXPECT_EQ(provider.Assemblies.Count(), 0);
    EXPECT_EQ(provider.Contents.Count(), 0);
    EXPECT_EQ(provider.KeywordRows.RowCount(), 0);
    EXPECT_EQ(provider.PageInfoCount(), 0);
    // no bookmark is left pointing at a freed contents entry
    std::function<void(const TQKVPBookMark &)> noEntry = [&](const TQKVPBookMark &node) {
        EXPECT_EQ(node.GetTocData(), nullptr) << node.Title.toStdString();
        for (int i = 0; i < node.Count(); ++i)
            noEntry(*node.Child(i));
    };
    noEntry(engine.BookMarks());
    ASSERT_EQ(int(pages.size()), engine.PageCount());
    for (int p = 1; p <= engine.PageCount(); ++p)
        EXPECT_EQ(PageTexts(engine, p), pages[size_t(p - 1)]) << p;
    EXPECT_EQ(printtest::PagePictures(engine, 3), 1) << "the drawing's file is kept";
    EXPECT_EQ(Outline(engine), outline);
}

TEST_F(CatalogDefaultH2, StoredAndReadBack_PrintsTheSame)
{
    ASSERT_TRUE(Run(*layout, engine));
    layout->NameProperty()->Value = u"Katalog"_s;
    list->SaveLayouts(config);

    TPrintConfigList loaded(nullptr, &config);
    loaded.LoadLayouts(config);
    ASSERT_EQ(loaded.GetLayoutCount(), 1);
    auto *stored = dynamic_cast<TPrintConfig *>(loaded.GetLayout(0));
    ASSERT_NE(stored, nullptr);
    TQKVPEngine again;
    ASSERT_TRUE(Run(*stored, again));
    ASSERT_EQ(again.PageCount(), engine.PageCount());
    for (int p = 1; p <= engine.PageCount(); ++p)
        EXPECT_EQ(PageTexts(again, p), PageTexts(engine, p));
}

} // namespace
