// What the user waits for in the running viewer, each beside its floor in the
// same process and the same Java VM:
//
//   PartsList1000      the long parts list opened on the parts-list page
//                      until every row shows with its icons and the drawing
//                      is drawn, beside what that needs at the least: the
//                      parts list's own SELECT and the drawing's hotspot
//                      SELECT through the same JDBC bridge with the rows read
//                      into memory, and libpng's decode of the drawing
//   PartsSearchPrefix  the parts search by the start of a material number,
//                      beside one indexed H2 query for the same rows with the
//                      columns the result grid shows, texts in the database
//                      language included
//   DocuSearch         the documentation search, beside the same query by
//                      Lucene itself in the Java VM, the hits' keys read, and
//                      one statement that reads the hits' DOKU rows
//   DrawingJpeg        a 10,000 x 7,000 JPEG drawing shown fit to the
//                      viewer, beside libjpeg's scaled decode to that size
//   DrawingTiffG4      the same as a TIFF G4 drawing, beside libtiff's decode
//
// On the large demo catalogue (--size large, 10,000 assemblies), each
// beside the same floor as above where it has one:
//
//   LargeOpenDeepest   the largest parts list of the deepest assemblies
//   LargeSearchPrefix  the parts search by the start of a material number
//                      in the machine the window shows, the scope it gives
//                      the search
//   LargeWhereUsed     the where-used tree of the part most assemblies use
//                      (a thousand), computed and shown; a time of its own
//
// The catalogue benchmarks need the speed catalogue of the demo generator
// (--long-list 1000 --materials 1000000 --documents 10000); its project file
// is given in ZUB_BENCH_CATALOGUE. scripts/bench.sh writes it and runs this.

#include "support/zub_bench_support.h"

#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_parts_list_page.h"
#include "app/widgets/zub_program_entry.h"
#include "catalogue/zub_sql_trace.h"
#include "controls/zub_edit_controls.h"
#include "controls/zub_tool_bar.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "zub_bench_rows.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "relatedinfo/widgets/zub_usage_tree_view.h"
#include "relatedinfo/zub_usage_hierarchy.h"
#include "catalogue/zub_dbs.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "search/zub_lucene_base.h"
#include "ui/widgets/zub_form_utils.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <jni.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

// The long parts list and the search texts the speed catalogue answers.
const QString LongList = u"900000"_s;
const QString OtherAssembly = u"310010"_s;
const QString MaterialPrefix = u"100.2*"_s;
const QString LargePrefix = u"1*"_s;
const QString DocuQuery = u"Pumpe"_s;
constexpr QSize WindowSize(1400, 900);
constexpr QSize DrawingSize(10000, 7000);
constexpr QSize ViewerSize(1200, 800);

void Fail(benchmark::State &state, const QString &why)
{
    state.SkipWithError(why.toStdString().c_str());
}

// Lets the window run what is queued until the condition holds (or a
// minute passed: the benchmark then fails).
bool Await(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void Settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // what the program let go for later (a replaced gear of the viewer):
    // its event loop frees it once back; here no event loop runs, and the
    // objects would pile up in the windows the next steps walk
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program on the speed catalogue, started once as RunZubViewer starts
// it, with its window shown.
class TProgram
{
public:
    static TProgram *Get(benchmark::State &state)
    {
        // left to the end of the process: its windows must not outlive the
        // application object in a static's destructor
        static TProgram *program = [] {
            auto *made = new TProgram();
            made->Start();
            return made;
        }();
        if (!program->m_failure.isEmpty()) {
            Fail(state, program->m_failure);
            return nullptr;
        }
        return program;
    }

    TMainWindow &Window() { return *m_window; }
    const QString &Project() const { return m_project; }

    TMainPartsListPage *PartsListPage()
    {
        for (const auto &entry : m_window->Pages()) {
            if (auto *page = qobject_cast<TMainPartsListPage *>(entry->Form.data())) {
                // shown as the user opens it, by its tool button
                if (entry->ToolButton && !page->isVisible())
                    entry->ToolButton->click();
                Settle();
                return page;
            }
        }
        return nullptr;
    }

    TFormStdSucheUndPdf *SearchPage()
    {
        m_window->ButtonSearch()->click();
        Settle();
        return qobject_cast<TFormStdSucheUndPdf *>(m_window->SearchPage());
    }

    // A connection of our JDBC bridge to the catalogue, read-only as the
    // viewer opens it.
    TJDBCConnection &Jdbc()
    {
        if (!m_jdbc) {
            m_jdbc = std::make_unique<TJDBCConnection>();
            const QString data = QFileInfo(m_project).absolutePath() + u"/Data/"_s
                + QString::fromUtf16(h2::DataName);
            m_jdbc->URL = BuildH2Url(H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0), data,
                H2UrlOptions(TH2Mode::h2Serialized, false), false);
            m_jdbc->User = QString::fromUtf16(h2::DefaultUser);
            m_jdbc->Password = QString::fromUtf16(h2::DefaultUserPassword);
            m_jdbc->SetActive(true);
            // the user database's tables, linked as the program links them
            const QString local = QFileInfo(m_project).absolutePath() + u"/Local/"_s
                + QString::fromUtf16(h2::LocalName);
            const QString localUrl = BuildH2Url(H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0),
                local, H2UrlOptions(TH2Mode::h2Serialized, false), false);
            for (const QString &table : { u"PREISE"_s })
                m_jdbc->ExecuteSQL(BuildH2LinkStatement(table, localUrl, m_jdbc->User,
                    m_jdbc->Password, table));
        }
        return *m_jdbc;
    }

private:
    void Start()
    {
        m_project = qEnvironmentVariable("ZUB_BENCH_CATALOGUE");
        if (m_project.isEmpty() || !QFileInfo::exists(m_project)) {
            m_failure = u"ZUB_BENCH_CATALOGUE names no project file"_s;
            return;
        }
        RegisterProgramServices();
        const QString programs = QFileInfo(QString::fromUtf8(ZUB_BENCH_VIEWER)).absolutePath();
        // the full-text jar of the program's folder, as the program finds it
        const QString jar = programs + u"/QKJava/zq_lucenedll.jar"_s;
        SetFullTextJarPath(jar);
        RegisterJavaJar(jar);
        TZubStartContext context;
        context.arguments = { QString::fromUtf8(ZUB_BENCH_VIEWER), m_project };
        context.programFolder = programs;
        m_window = std::make_unique<TMainWindow>(context);
        SetMainForm(m_window.get());
        if (!m_window->Start()) {
            m_failure = u"the program did not start, exit code %1"_s.arg(m_window->ExitCode());
            return;
        }
        m_window->resize(WindowSize);
        m_window->show();
        Settle();
    }

    QString m_project;
    QString m_failure;
    std::unique_ptr<TMainWindow> m_window;
    std::unique_ptr<TJDBCConnection> m_jdbc;
};

// Every row of the statement's result as texts.
qsizetype ReadAll(
    TJDBCConnection &connection, const QString &sql, const QStringList &parameters = {})
{
    std::unique_ptr<TJDBCPreparedStatement> statement = connection.PrepareStatement(sql);
    for (int i = 0; i < parameters.size(); ++i)
        statement->SetString(i, parameters.at(i));
    std::unique_ptr<TJDBCResultSet> rows = statement->ExecuteQuery();
    return ReadRows(*rows).size();
}

// --- the long parts list ------------------------------------------------------

bool OpenAssembly(TMainPartsListPage &page, const QString &assembly)
{
    page.ShowModule(assembly, u"1"_s, 0, false);
    TFormStdStueckListe &list = *page.PartsList();
    return Await([&] {
        TQKImgViewer *viewer = list.Frame()->Viewer();
        return list.ModuleNumber == assembly && list.PartsListLoaded && viewer && viewer->HasGear();
    });
}

void OpenListOurs(benchmark::State &state, const QString &assembly, const QString &other)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TMainPartsListPage *page = program->PartsListPage();
    if (!page)
        return Fail(state, u"the window has no parts-list page"_s);
    for (auto _ : state) {
        state.PauseTiming();
        const bool away = OpenAssembly(*page, other);
        Settle();
        state.ResumeTiming();
        if (!away || !OpenAssembly(*page, assembly))
            return Fail(state, u"the parts list did not open"_s);
        // the window painted as its event loop paints it: what the open
        // changed (the page with its grid rows, their icons and the
        // drawing, the header, the status bar), not the menu and tool bars
        // it left alone (a grab paints into a picture of its own besides,
        // which no user waits for)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.counters["rows"] = page->PartsList()->RowCountOfList();
}

void PartsList1000_ours(benchmark::State &state)
{
    OpenListOurs(state, LongList, OtherAssembly);
}

// libpng's decode of the whole picture into memory, one row at a time.
bool DecodePng(const QString &file)
{
    FILE *input = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!input)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(input);
        return false;
    }
    png_init_io(png, input);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    std::vector<png_byte> pixels(png_get_rowbytes(png, info) * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + size_t(y) * png_get_rowbytes(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(input);
    benchmark::DoNotOptimize(pixels.data());
    return height > 0;
}

void OpenListReference(benchmark::State &state, const QString &assembly, const QString &other)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TMainPartsListPage *page = program->PartsListPage();
    if (!page)
        return Fail(state, u"the window has no parts-list page"_s);
    // the parts list's own statement and the drawing's hotspot statement, as
    // the program ran them, and the drawing it showed
    ClearSqlTrace();
    OpenAssembly(*page, other);
    Settle();
    ClearSqlTrace();
    OpenAssembly(*page, assembly);
    // the demo's drawing of the assembly's first sheet (the viewer reads it
    // from a stream)
    const QString drawing = QFileInfo(program->Project()).absolutePath() + u"/Zeichnungen/Z"_s
        + assembly + u"-1.png"_s;
    QString list;
    QString hotspots;
    for (const TSqlTraceRow &row : GetSqlTrace()) {
        if (row.Statement.contains(assembly)
            && row.Statement.contains(u"MAT"_s, Qt::CaseInsensitive)
            && row.Statement.size() > list.size())
            list = row.Statement;
        if (row.Statement.contains(u"links"_s, Qt::CaseInsensitive)
            && row.Statement.contains(QFileInfo(drawing).completeBaseName(), Qt::CaseInsensitive))
            hotspots = row.Statement;
    }
    // the program keeps a drawing's hotspots once read: the statement of
    // its first read
    if (hotspots.isEmpty())
        hotspots = u"SELECT * FROM LINKS WHERE L_IMAGES = '%1' AND L_VER = '1'"_s.arg(
            QFileInfo(drawing).completeBaseName());
    if (list.isEmpty())
        return Fail(state, u"the parts list's statement was not traced"_s);
    if (!drawing.endsWith(u".png"_s, Qt::CaseInsensitive) || !DecodePng(drawing))
        return Fail(state, u"the assembly's drawing is no PNG file: "_s + drawing);
    TJDBCConnection &jdbc = program->Jdbc();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = ReadAll(jdbc, list);
        ReadAll(jdbc, hotspots);
        DecodePng(drawing);
    }
    state.counters["rows"] = double(rows);
}

void PartsList1000_reference(benchmark::State &state)
{
    OpenListReference(state, LongList, OtherAssembly);
}

// --- the parts search ------------------------------------------------------------

template <class TForm> bool RunSearch(TForm &form, const QString &text)
{
    if (form.Editors().empty())
        return false;
    EditControlSetValue(form.Editors().front().Editor, text);
    form.ClickStart();
    return Await([&] { return !form.IsBusy(); }) && form.GetRowCount() > 0;
}

// The parts search of the window with its material-number field; null
// (the benchmark failed) when there is none.
TFormStdSuche *PartsSearch(benchmark::State &state, TProgram &program, TQKEditControl *&editor)
{
    TFormStdSucheUndPdf *page = program.SearchPage();
    if (!page || !page->PartsForm()) {
        Fail(state, u"the window has no parts search"_s);
        return nullptr;
    }
    TFormStdSuche &form = *page->PartsForm();
    const auto found = std::find_if(form.Editors().begin(), form.Editors().end(),
        [](const TSearchEditor &e) {
            // the material's number, or the parts-list row's where the
            // catalogue searches that
            return e.FieldName == u"MAT.M_MATNR"_s || e.FieldName == u"KATALOG.K_MATNR"_s;
        });
    if (found == form.Editors().end()) {
        QStringList names;
        for (const TSearchEditor &e : form.Editors())
            names += e.FieldName;
        Fail(state, u"the parts search has no material-number field: "_s + names.join(u", "_s));
        return nullptr;
    }
    editor = found->Editor;
    return &form;
}

bool RunPartsSearch(TFormStdSuche &form, TQKEditControl *editor, const QString &prefix)
{
    EditControlSetValue(editor, prefix);
    form.ClickStart();
    return Await([&] { return !form.IsBusy(); }) && form.GetRowCount() > 0;
}

void PartsSearchPrefixOurs(benchmark::State &state, const QString &prefix)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TQKEditControl *editor = nullptr;
    TFormStdSuche *form = PartsSearch(state, *program, editor);
    if (!form)
        return;
    for (auto _ : state) {
        if (!RunPartsSearch(*form, editor, prefix))
            return Fail(state, u"the parts search found nothing"_s);
    }
    state.counters["hits"] = form->GetRowCount();
}

// One indexed H2 query for the rows the program shows with the columns of
// its result grid: the parts-list rows of the materials with the prefix in
// the assemblies the search found them in (the program leaves out rows of
// assemblies outside the catalogue's tree and never shows an assembly's
// head row), their materials and the texts of the multilingual columns in
// the database language.
void PartsSearchPrefixReference(benchmark::State &state, const QString &prefix)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TQKEditControl *editor = nullptr;
    TFormStdSuche *form = PartsSearch(state, *program, editor);
    if (!form)
        return;
    if (!RunPartsSearch(*form, editor, prefix))
        return Fail(state, u"the parts search found nothing"_s);
    std::set<std::pair<QString, QString>> assemblies;
    for (int row = 0; row < form->GetRowCount(); ++row) {
        if (const TResultEntryInfo *entry = form->ResultGrid()->Entry(row))
            assemblies.insert({ entry->Record.ValueOrEmpty(u"K_VARI"_s),
                entry->Record.ValueOrEmpty(u"K_VER"_s) });
    }
    // the grid's columns of the parts list's and the materials' fields
    QStringList columns { u"K.K_VARI"_s, u"K.K_VER"_s, u"K.K_LFDNR"_s };
    QStringList texts;
    QStringList textParameters;
    const TSectionInfos &sections = form->ResultGrid()->Sections();
    for (int i = 0; i < sections.Count(); ++i) {
        const TSectionInfo *section = sections.GetSection(i);
        if (!section || section->Kind != TSectionInfo::ValueColumn)
            continue;
        const QString table = section->GetTableName();
        const QString field = section->GetFieldName();
        const QString alias = table == u"KATALOG"_s ? u"K"_s : table == u"MAT"_s ? u"M"_s : QString();
        if (alias.isEmpty())
            continue;
        if (!section->MultiLanguage) {
            columns.append(alias + u'.' + field);
            continue;
        }
        const QString text = u"S"_s + QString::number(texts.size());
        columns.append(text + u".S_BENENN"_s);
        texts.append(u" LEFT JOIN SPRACHE %1 ON %1.S_FELD = ? AND %1.S_SPRACH = ? "
                     u"AND %1.S_TEXTNR = %2.%3"_s.arg(text, alias, field));
        textParameters << table + u'.' + field << form->ResultGrid()->Language;
    }
    // the assemblies as a table of their keys joined to KATALOG, which H2
    // reads by its index assembly by assembly
    QStringList parameters;
    QStringList rows;
    for (const auto &[number, version] : assemblies) {
        rows.append(u"(CAST(? AS VARCHAR), CAST(? AS VARCHAR))"_s);
        parameters << number << version;
    }
    parameters.append(textParameters);
    parameters.append(prefix.chopped(1) + u'%');
    const QString sql = u"SELECT %1 FROM (VALUES %3) A(V, R) "
                        u"JOIN KATALOG K ON K.K_VARI = A.V AND K.K_VER = A.R "
                        u"JOIN MAT M ON M.M_MATNR = K.K_MATNR AND M.M_VER = K.K_MVER%2 "
                        u"WHERE M.M_MATNR LIKE ? "
                        u"AND (K.K_SACH IS NULL OR K.K_SVER IS NULL OR K.K_SACH <> K.K_VARI "
                        u"OR K.K_SVER <> K.K_VER)"_s.arg(
                            columns.join(u", "_s), texts.join(QString()), rows.join(u", "_s));
    TJDBCConnection &jdbc = program->Jdbc();
    qsizetype read = 0;
    for (auto _ : state)
        read = ReadAll(jdbc, sql, parameters);
    if (read != form->GetRowCount())
        return Fail(state,
            u"the reference read %1 rows where the program shows %2"_s.arg(read).arg(
                form->GetRowCount()));
    state.counters["hits"] = double(read);
}

void PartsSearchPrefix_ours(benchmark::State &state)
{
    PartsSearchPrefixOurs(state, MaterialPrefix);
}

void PartsSearchPrefix_reference(benchmark::State &state)
{
    PartsSearchPrefixReference(state, MaterialPrefix);
}

// --- the documentation search --------------------------------------------------

void DocuSearch_ours(benchmark::State &state)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TFormStdSucheUndPdf *page = program->SearchPage();
    if (!page || !page->DocuForm())
        return Fail(state, u"the window has no documentation search"_s);
    TFormStdSucheDoku &form = *page->DocuForm();
    for (auto _ : state) {
        if (!RunSearch(form, DocuQuery))
            return Fail(state, u"the documentation search found nothing"_s);
    }
    state.counters["hits"] = form.GetRowCount();
}

// Lucene through JNI: the index opened once, then per query the parser, the
// search and the stored key of every hit.
class TLuceneFloor
{
public:
    explicit TLuceneFloor(const QString &indexFolder)
    {
        m_env = GetJavaEnv();
        JNIEnv *env = m_env;
        jclass paths = Class("java/nio/file/Paths");
        jclass string = Class("java/lang/String");
        jstring folder = Text(indexFolder);
        jobject path = env->CallStaticObjectMethod(paths,
            env->GetStaticMethodID(
                paths, "get", "(Ljava/lang/String;[Ljava/lang/String;)Ljava/nio/file/Path;"),
            folder, env->NewObjectArray(0, string, nullptr));
        Check();
        jclass fsDirectory = Class("org/apache/lucene/store/FSDirectory");
        jobject directory = env->CallStaticObjectMethod(fsDirectory,
            env->GetStaticMethodID(
                fsDirectory, "open", "(Ljava/nio/file/Path;)Lorg/apache/lucene/store/FSDirectory;"),
            path);
        Check();
        jclass directoryReader = Class("org/apache/lucene/index/DirectoryReader");
        jobject reader = env->CallStaticObjectMethod(directoryReader,
            env->GetStaticMethodID(directoryReader, "open",
                "(Lorg/apache/lucene/store/Directory;)Lorg/apache/lucene/index/DirectoryReader;"),
            directory);
        Check();
        m_searcherClass = Class("org/apache/lucene/search/IndexSearcher");
        m_searcher = env->NewGlobalRef(env->NewObject(m_searcherClass,
            env->GetMethodID(m_searcherClass, "<init>", "(Lorg/apache/lucene/index/IndexReader;)V"),
            reader));
        Check();
        jclass charArraySet = Class("org/apache/lucene/analysis/CharArraySet");
        jobject empty = env->GetStaticObjectField(charArraySet,
            env->GetStaticFieldID(
                charArraySet, "EMPTY_SET", "Lorg/apache/lucene/analysis/CharArraySet;"));
        jclass analyzerClass = Class("org/apache/lucene/analysis/standard/StandardAnalyzer");
        m_analyzer = env->NewGlobalRef(env->NewObject(analyzerClass,
            env->GetMethodID(
                analyzerClass, "<init>", "(Lorg/apache/lucene/analysis/CharArraySet;)V"),
            empty));
        Check();
        m_parserClass = Class("org/apache/lucene/queryparser/classic/QueryParser");
        m_parserInit = env->GetMethodID(
            m_parserClass, "<init>", "(Ljava/lang/String;Lorg/apache/lucene/analysis/Analyzer;)V");
        m_parse = env->GetMethodID(
            m_parserClass, "parse", "(Ljava/lang/String;)Lorg/apache/lucene/search/Query;");
        m_setOperator = env->GetMethodID(m_parserClass, "setDefaultOperator",
            "(Lorg/apache/lucene/queryparser/classic/QueryParser$Operator;)V");
        jclass operatorClass = Class("org/apache/lucene/queryparser/classic/QueryParser$Operator");
        m_and = env->NewGlobalRef(env->GetStaticObjectField(operatorClass,
            env->GetStaticFieldID(operatorClass, "AND",
                "Lorg/apache/lucene/queryparser/classic/QueryParser$Operator;")));
        m_search = env->GetMethodID(m_searcherClass, "search",
            "(Lorg/apache/lucene/search/Query;I)Lorg/apache/lucene/search/TopDocs;");
        m_doc
            = env->GetMethodID(m_searcherClass, "doc", "(I)Lorg/apache/lucene/document/Document;");
        jclass topDocs = Class("org/apache/lucene/search/TopDocs");
        m_scoreDocs = env->GetFieldID(topDocs, "scoreDocs", "[Lorg/apache/lucene/search/ScoreDoc;");
        jclass scoreDoc = Class("org/apache/lucene/search/ScoreDoc");
        m_docId = env->GetFieldID(scoreDoc, "doc", "I");
        jclass document = Class("org/apache/lucene/document/Document");
        m_get = env->GetMethodID(document, "get", "(Ljava/lang/String;)Ljava/lang/String;");
        m_maxDoc = env->CallIntMethod(reader,
            env->GetMethodID(Class("org/apache/lucene/index/IndexReader"), "maxDoc", "()I"));
        Check();
    }

    // The keys of the hits of the query.
    QStringList Search(const QString &query)
    {
        JNIEnv *env = m_env;
        env->PushLocalFrame(64);
        jobject parser
            = env->NewObject(m_parserClass, m_parserInit, Text(u"content"_s), m_analyzer);
        env->CallVoidMethod(parser, m_setOperator, m_and);
        jobject parsed = env->CallObjectMethod(parser, m_parse, Text(query));
        Check();
        jobject top = env->CallObjectMethod(m_searcher, m_search, parsed, std::max(1, m_maxDoc));
        Check();
        auto hits = static_cast<jobjectArray>(env->GetObjectField(top, m_scoreDocs));
        const jsize count = env->GetArrayLength(hits);
        QStringList keys;
        jstring keyField = Text(u"key"_s);
        for (jsize i = 0; i < count; ++i) {
            jobject hit = env->GetObjectArrayElement(hits, i);
            jobject doc = env->CallObjectMethod(m_searcher, m_doc, env->GetIntField(hit, m_docId));
            auto key = static_cast<jstring>(env->CallObjectMethod(doc, m_get, keyField));
            const jchar *chars = env->GetStringChars(key, nullptr);
            keys.append(QString(reinterpret_cast<const QChar *>(chars), env->GetStringLength(key)));
            env->ReleaseStringChars(key, chars);
            env->DeleteLocalRef(key);
            env->DeleteLocalRef(doc);
            env->DeleteLocalRef(hit);
        }
        Check();
        env->PopLocalFrame(nullptr);
        return keys;
    }

private:
    jclass Class(const char *name)
    {
        jclass found = m_env->FindClass(name);
        Check();
        return found;
    }
    jstring Text(const QString &text)
    {
        return m_env->NewString(reinterpret_cast<const jchar *>(text.utf16()), jsize(text.size()));
    }
    void Check() { CheckJavaException(); }

    JNIEnv *m_env = nullptr;
    jclass m_searcherClass = nullptr;
    jclass m_parserClass = nullptr;
    jobject m_searcher = nullptr;
    jobject m_analyzer = nullptr;
    jobject m_and = nullptr;
    jmethodID m_parserInit = nullptr;
    jmethodID m_parse = nullptr;
    jmethodID m_setOperator = nullptr;
    jmethodID m_search = nullptr;
    jmethodID m_doc = nullptr;
    jmethodID m_get = nullptr;
    jfieldID m_scoreDocs = nullptr;
    jfieldID m_docId = nullptr;
    jint m_maxDoc = 0;
};

void DocuSearch_reference(benchmark::State &state)
{
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    try {
        TLuceneFloor lucene(QFileInfo(program->Project()).absolutePath() + u"/Lucene"_s);
        TJDBCConnection &jdbc = program->Jdbc();
        qsizetype hits = 0;
        qsizetype documents = 0;
        for (auto _ : state) {
            const QStringList keys = lucene.Search(DocuQuery);
            hits = keys.size();
            // the hits' DOKU rows in one statement: a table of their keys
            // joined to DOKU, which H2 reads by its index key by key
            QStringList rows;
            QStringList parameters;
            for (const QString &key : keys) {
                const QStringList parts = key.split(u'\t');
                rows.append(u"(CAST(? AS VARCHAR), CAST(? AS VARCHAR), CAST(? AS VARCHAR))"_s);
                parameters << parts.value(0) << parts.value(1) << parts.value(2);
            }
            documents = rows.isEmpty()
                ? 0
                : ReadAll(jdbc,
                    u"SELECT D.* FROM (VALUES %1) K(A, B, C) JOIN DOKU D "
                    u"ON D.D_SPRACH = K.A AND D.D_NR = K.B AND D.D_VER = K.C"_s.arg(
                        rows.join(u", "_s)),
                    parameters);
        }
        state.counters["hits"] = double(hits);
        state.counters["documents"] = double(documents);
    } catch (const std::exception &e) {
        Fail(state, QString::fromUtf8(e.what()));
    }
}

// --- the large drawings ----------------------------------------------------------

// A drawing of the size: a frame, a grid of parts outlines and balloons,
// black on white, in 8-bit grey.
QImage PaintDrawing()
{
    QImage picture(DrawingSize, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(QRect(QPoint(40, 40), DrawingSize - QSize(80, 80)));
    zubbench::Random random(7000);
    painter.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 3000; ++i) {
        const QPoint at(random.Below(DrawingSize.width() - 400) + 100,
            random.Below(DrawingSize.height() - 400) + 100);
        if (i % 3 == 0)
            painter.drawEllipse(at, 40, 40);
        else
            painter.drawRect(QRect(at, QSize(random.Below(300) + 20, random.Below(200) + 20)));
        painter.drawLine(at, at + QPoint(random.Below(400) - 200, random.Below(400) - 200));
    }
    return picture;
}

// The drawings are made once into ZUB_BENCH_DRAWINGS (else the scratch
// folder), so that a run that measures memory finds them made.
QString DrawingFile(const QString &suffix)
{
    QString folder = qEnvironmentVariable("ZUB_BENCH_DRAWINGS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = zubbench::ScratchDir();
    const QString file = folder + u"/drawing."_s + suffix;
    if (QFileInfo::exists(file))
        return file;
    static const QImage picture = PaintDrawing();
    if (suffix == u"jpg"_s) {
        picture.save(file, "JPG", 85);
        return file;
    }
    // TIFF G4: one bit a pixel, black as 1
    TIFF *tiff = TIFFOpen(QFile::encodeName(file).constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(DrawingSize.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(DrawingSize.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTFAX4));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
    TIFFSetField(tiff, TIFFTAG_FILLORDER, uint16_t(FILLORDER_MSB2LSB));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(DrawingSize.height()));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    std::vector<uint8_t> line(size_t((DrawingSize.width() + 7) / 8));
    for (int y = 0; y < DrawingSize.height(); ++y) {
        std::fill(line.begin(), line.end(), 0);
        const uchar *grey = picture.constScanLine(y);
        for (int x = 0; x < DrawingSize.width(); ++x) {
            if (grey[x] < 128)
                line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return file;
}

void ShowDrawing(benchmark::State &state, const QString &suffix)
{
    const QString file = DrawingFile(suffix);
    // the viewer panel as the parts-list page holds it, registered gears and all
    static const bool registered = [] {
        RegisterProgramServices();
        return true;
    }();
    (void)registered;
    TQKImgViewer viewer;
    viewer.resize(ViewerSize);
    viewer.show();
    Settle();
    for (auto _ : state) {
        viewer.LoadFromFile(file);
        if (!viewer.HasGear() || viewer.GetImageWidth() <= 0)
            return Fail(state, u"the viewer shows no drawing"_s);
        benchmark::DoNotOptimize(viewer.grab());
        state.PauseTiming();
        viewer.ReleaseGear();
        Settle();
        state.ResumeTiming();
    }
}

void DrawingJpeg_ours(benchmark::State &state)
{
    ShowDrawing(state, u"jpg"_s);
}

void DrawingJpeg_reference(benchmark::State &state)
{
    const QString file = DrawingFile(u"jpg"_s);
    for (auto _ : state) {
        FILE *input = std::fopen(QFile::encodeName(file).constData(), "rb");
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, input);
        jpeg_read_header(&info, TRUE);
        // the largest scale of 1/8 steps that still fills the viewer
        info.scale_num = 1;
        info.scale_denom = 8;
        while (info.scale_denom > 1
            && int(info.image_width) * int(info.scale_num) / int(info.scale_denom)
                < ViewerSize.width())
            info.scale_denom /= 2;
        jpeg_start_decompress(&info);
        std::vector<JSAMPLE> pixels(
            size_t(info.output_width) * info.output_components * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data()
                + size_t(info.output_scanline) * info.output_width * info.output_components;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(input);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void DrawingTiffG4_ours(benchmark::State &state)
{
    ShowDrawing(state, u"tif"_s);
}

void DrawingTiffG4_reference(benchmark::State &state)
{
    const QString file = DrawingFile(u"tif"_s);
    for (auto _ : state) {
        TIFF *tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
        std::vector<uint8_t> bits(size_t(TIFFStripSize(tiff)));
        for (tstrip_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip)
            TIFFReadEncodedStrip(tiff, strip, bits.data(), tmsize_t(bits.size()));
        TIFFClose(tiff);
        benchmark::DoNotOptimize(bits.data());
    }
}

// Not a timing: the program with the long list open and a large drawing in
// its viewer, for the peak memory scripts/bench_programs.py reads of the
// process that runs this alone.
void OpenListAndDrawing(benchmark::State &state)
{
    const QString drawing = DrawingFile(u"tif"_s);
    TProgram *program = TProgram::Get(state);
    if (!program)
        return;
    TMainPartsListPage *page = program->PartsListPage();
    if (!page)
        return Fail(state, u"the window has no parts-list page"_s);
    for (auto _ : state) {
        if (!OpenAssembly(*page, LongList))
            return Fail(state, u"the parts list did not open"_s);
        TQKImgViewer *viewer = page->PartsList()->Frame()->Viewer();
        viewer->LoadFromFile(drawing);
        if (!viewer->HasGear() || viewer->GetImageWidth() <= 0)
            return Fail(state, u"the viewer shows no drawing"_s);
        benchmark::DoNotOptimize(program->Window().grab());
    }
}


// --- the large catalogue ----------------------------------------------------------

// What the large catalogue's figures open: the largest parts list (with a
// PNG drawing, for the floor's decode) among the assemblies deepest below
// the catalogue's root, another assembly to leave it for, and the part most
// assemblies list.
struct TLargeTargets {
    QString Deepest;
    QString Other;
    QString Part;
    QString PartVersion;
    int PartAssemblies = 0;
    QString Failure;
};

const TLargeTargets &LargeTargets(TProgram &program)
{
    static const TLargeTargets targets = [&] {
        TLargeTargets found;
        TJDBCConnection &jdbc = program.Jdbc();
        const auto rowsOf = [&](const QString &sql) {
            std::unique_ptr<TJDBCPreparedStatement> statement = jdbc.PrepareStatement(sql);
            std::unique_ptr<TJDBCResultSet> rows = statement->ExecuteQuery();
            return ReadRows(*rows);
        };
        // the depth of every assembly below the root, a level at a time
        std::multimap<QString, QString> children;
        for (const QStringList &row : rowsOf(u"SELECT K_VARI, K_SACH FROM KATALOG "
                                             u"WHERE K_SACH <> '' AND K_SACH <> K_VARI"_s))
            children.emplace(row.at(0), row.at(1));
        std::map<QString, int> depth;
        QStringList level { u"0"_s };
        for (int d = 0; !level.isEmpty(); ++d) {
            QStringList next;
            for (const QString &assembly : std::as_const(level)) {
                if (!depth.emplace(assembly, d).second)
                    continue;
                const auto [first, last] = children.equal_range(assembly);
                for (auto child = first; child != last; ++child)
                    next.append(child->second);
            }
            level = next;
        }
        int deepest = 0;
        for (const auto &[assembly, d] : depth)
            deepest = std::max(deepest, d);
        const QString drawings = QFileInfo(program.Project()).absolutePath() + u"/Zeichnungen/Z"_s;
        qsizetype longest = -1;
        for (const QStringList &row : rowsOf(u"SELECT K_VARI, COUNT(*) FROM KATALOG "
                                             u"GROUP BY K_VARI"_s)) {
            const auto at = depth.find(row.at(0));
            if (at == depth.end() || at->second != deepest)
                continue;
            if (row.at(1).toLongLong() > longest
                && QFileInfo::exists(drawings + row.at(0) + u"-1.png"_s)) {
                longest = row.at(1).toLongLong();
                found.Deepest = row.at(0);
            } else if (found.Other.isEmpty()) {
                found.Other = row.at(0);
            }
        }
        const QList<QStringList> parts = rowsOf(
            u"SELECT K_MATNR, K_MVER, COUNT(DISTINCT K_VARI) C FROM KATALOG "
            u"WHERE K_MATNR <> '' AND (K_SACH IS NULL OR K_SACH = '') "
            u"GROUP BY K_MATNR, K_MVER ORDER BY C DESC LIMIT 1"_s);
        if (!parts.isEmpty()) {
            found.Part = parts.first().at(0);
            found.PartVersion = parts.first().at(1);
            found.PartAssemblies = parts.first().at(2).toInt();
        }
        if (found.Deepest.isEmpty() || found.Other.isEmpty() || found.Part.isEmpty())
            found.Failure = u"the catalogue has no deepest assembly with a PNG drawing or no part"_s;
        return found;
    }();
    return targets;
}

// The program and the large catalogue's targets, or null (the state failed).
const TLargeTargets *LargeTargetsOf(benchmark::State &state, TProgram *&program)
{
    program = TProgram::Get(state);
    if (!program)
        return nullptr;
    const TLargeTargets &targets = LargeTargets(*program);
    if (!targets.Failure.isEmpty()) {
        Fail(state, targets.Failure);
        return nullptr;
    }
    return &targets;
}

void LargeOpenDeepest_ours(benchmark::State &state)
{
    TProgram *program = nullptr;
    const TLargeTargets *found = LargeTargetsOf(state, program);
    if (!found)
        return;
    const TLargeTargets &targets = *found;
    OpenListOurs(state, targets.Deepest, targets.Other);
}

void LargeOpenDeepest_reference(benchmark::State &state)
{
    TProgram *program = nullptr;
    const TLargeTargets *found = LargeTargetsOf(state, program);
    if (!found)
        return;
    const TLargeTargets &targets = *found;
    OpenListReference(state, targets.Deepest, targets.Other);
}

// The large catalogue's machines list parts of the whole number range: a
// prefix of one digit finds the parts of the machine open in the window
// (the scope the window gives the search and the only assemblies whose hits
// a page can show).
void LargeSearchPrefix_ours(benchmark::State &state)
{
    PartsSearchPrefixOurs(state, LargePrefix);
}

void LargeSearchPrefix_reference(benchmark::State &state)
{
    PartsSearchPrefixReference(state, LargePrefix);
}

// The where-used tree of the part below the catalogue's root, computed as the
// where-used window computes it and shown in its tree view.
void LargeWhereUsed_ours(benchmark::State &state)
{
    TProgram *program = nullptr;
    const TLargeTargets *found = LargeTargetsOf(state, program);
    if (!found)
        return;
    const TLargeTargets &targets = *found;
    TMainPartsListPage *page = program->PartsListPage();
    auto *database = page ? qobject_cast<TZubDbs *>(page->PartsList()->GetDbs()) : nullptr;
    if (!database)
        return Fail(state, u"the window has no catalogue"_s);
    int entries = 0;
    for (auto _ : state) {
        TUsageTreeObject tree;
        tree.CalcMaterialUsage(*database, targets.Part, targets.PartVersion, u"0"_s, QString());
        while (tree.IsCalculating())
            tree.Continue(*database);
        TFormUsageTreeObjectView view(page);
        bool cancelled = false;
        view.ShowUsage(&tree, utMaterial, targets.Part, QString(), QString(), targets.Part,
            targets.PartVersion, cancelled);
        view.resize(ViewerSize);
        view.show();
        benchmark::DoNotOptimize(view.grab());
        entries = tree.Hierarchy().Count();
    }
    state.counters["assemblies"] = targets.PartAssemblies;
    state.counters["entries"] = entries;
}

} // namespace

// Each once per repetition: a step takes a second or more.
#define ZUB_VIEWER_BENCHMARK(name)                                                                 \
    BENCHMARK(name##_ours)->Name(#name "/ours")->UseRealTime()->Unit(benchmark::kMillisecond);     \
    BENCHMARK(name##_reference)                                                                    \
        ->Name(#name "/reference")                                                                 \
        ->UseRealTime()                                                                            \
        ->Unit(benchmark::kMillisecond)

ZUB_VIEWER_BENCHMARK(PartsList1000);
ZUB_VIEWER_BENCHMARK(PartsSearchPrefix);
ZUB_VIEWER_BENCHMARK(DocuSearch);
ZUB_VIEWER_BENCHMARK(DrawingJpeg);
ZUB_VIEWER_BENCHMARK(DrawingTiffG4);
ZUB_VIEWER_BENCHMARK(LargeOpenDeepest);
ZUB_VIEWER_BENCHMARK(LargeSearchPrefix);
BENCHMARK(LargeWhereUsed_ours)
    ->Name("LargeWhereUsed/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenListAndDrawing)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
