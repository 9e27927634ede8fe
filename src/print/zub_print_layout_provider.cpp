/*
 * Supplies the state a print run shares with its layout: progress and stop flag, temporary files,
 * and the page records from which page numbers are worked out. While pages are produced,
 * SetCurrentPage, StartPageCounter, AddPageInfo and AddAfterPrintObject collect data; AfterPass
 * then runs the deferred fill-ins, because totals depend on the highest page reached. Page-info
 * fields are written to a spool in the temporary folder, and memory holds only their page and
 * record number. DeletePages and MovePage have to treat all stores of page indexes alike, or
 * numbers and fill-ins end up on the wrong page. Layout, formatter, database and plug-in manager
 * are plain pointers that the provider does not own.
 */
#include "print/zub_print_layout_provider.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_memory.h"
#include "print/zub_print_progress.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace
{

// Bits 0 to 2 together: catalogue, parts list and order list.
constexpr quint8 AllKinds = 0x07;
constexpr quint8 CatalogueOnly = 0x01;

// Name is the key GetPlaceholderCaption compares exactly, so changing one breaks the lookup for
// layouts that use it. The array size is spelled out: an entry too many fails to compile, but one
// too few leaves a blank entry at the end.
constexpr std::array<TPrintFieldFunction, 14> Functions = { {
    { u"Page", u"!!Seitennummer", AllKinds, 0 },
    { u"AllPages", u"!!Gesamtseiten", AllKinds, 0 },
    { u"Date", u"!!Datum", AllKinds, 0 },
    { u"DateDay", u"!!Datum (Tag)", AllKinds, 0 },
    { u"DateDay2Digits", u"!!Datum (Tag, Zweistellig)", AllKinds, 0 },
    { u"DateMonth", u"!!Datum (Monat)", AllKinds, 0 },
    { u"DateMonth2Digits", u"!!Datum (Monat, Zweistellig)", AllKinds, 0 },
    { u"DateYear", u"!!Datum (Jahr)", AllKinds, 0 },
    { u"DateYearShort", u"!!Datum (Jahr zweistellig)", AllKinds, 0 },
    { u"Time", u"!!Uhrzeit", AllKinds, 0 },
    { u"Chapters", u"!!Kapitelnummern", AllKinds, 0 },
    { u"CD_Kennung", u"!!Katalogkennung", AllKinds, 0 },
    { u"CD_KennungLang", u"!!CD/DVD Kennung (lang)", AllKinds, 0 },
    // The stored key is spelled so.
    { u"Hirarchy", u"!!Hierarchieebene", CatalogueOnly, 1 },
} };

// How often the pass over the deferred fill-ins reports its progress.
constexpr qint64 FillInReportMs = 300;

} // namespace

// --- small records ------------------------------------------------------------------------

void TAfterPrintObject::PageMoved(int from, int to)
{
    Page = TPrintDataObjectBase::RenumberPage(Page, from, to);
}

void TAfterPrintObject::Fill(TPrintConfigBaseObject *, TQKVPEngine *) { }

// The base never joins, so fill-ins stay one per page unless a derived class overrides this
// together with HasPage and DropPages.
bool TAfterPrintObject::JoinPageOf(const TAfterPrintObject &)
{
    return false;
}

bool TAfterPrintObject::HasPage(int page) const
{
    return Page == page;
}

// With a single page, lying in the range means nothing is left; DeletePages erases the fill-in on
// true.
bool TAfterPrintObject::DropPages(int first, int last)
{
    return Page >= first && Page <= last;
}

void TPrintPageInfo::PageMoved(int from, int to)
{
    Page = TPrintDataObjectBase::RenumberPage(Page, from, to);
}

// --- the provider -------------------------------------------------------------------------------

TPrintDataObjectBase::TPrintDataObjectBase() = default;

TPrintDataObjectBase::~TPrintDataObjectBase()
{
    // The manager is not owned, so it has to be alive still when the provider is destroyed.
    if (m_pluginManager)
        m_pluginManager->NotifyPrintDataFreed();
    DeleteTempFiles();
}

QString TPrintDataObjectBase::GetPlaceholderValue(const QString &, bool)
{
    return QString();
}

QString TPrintDataObjectBase::GetPrintLanguage()
{
    return GetDbs().GetConfig().GetViewerLanguage();
}

QString TPrintDataObjectBase::GetPluginFieldValue(const QString &, const QString &)
{
    return QString();
}

void TPrintDataObjectBase::FillTextFields(const std::vector<TPrintPropertyTextDataField *> &) { }

TVisObject &TPrintDataObjectBase::GetVisObject()
{
    // Callers get a reference and need no null check; a run without the object set ends in this
    // exception.
    if (!m_visObject)
        throw QKException(u"Kann kein gültiges VisObject-Object ermitteln"_s);
    return *m_visObject;
}

TZubDbsBase &TPrintDataObjectBase::GetDbs()
{
    if (!m_dbs)
        throw QKException(u"Kann kein gültiges ZubDbs-Object ermitteln"_s);
    return *m_dbs;
}

std::unique_ptr<TPrintDataObjectDataStateObject> TPrintDataObjectBase::NewDataState()
{
    return std::make_unique<TPrintDataObjectDataStateObject>();
}

// --- progress --------------------------------------------------------------------------------

bool TPrintDataObjectBase::IsCancelled()
{
    // A stopped run answers at once and no longer calls the handler. A cancel from the handler is
    // not stored here: each call starts from false and asks again.
    if (m_stopped)
        return true;
    if (!m_onProgress)
        return false;
    bool cancel = false;
    m_onProgress(cancel, m_progressPosition, m_progressMax, m_progressText);
    return cancel;
}

void TPrintDataObjectBase::UseProgress(
    std::unique_ptr<IPrintProgress> progress, const QString &caption)
{
    // The handler below holds a plain pointer to the dialog owned by m_progress, so both are
    // always replaced together. A null progress removes the handler, after which only StopRun can
    // make IsCancelled true.
    m_progress = std::move(progress);
    IPrintProgress *dialog = m_progress.get();
    if (!dialog) {
        m_onProgress = nullptr;
        return;
    }
    dialog->Start(caption, QString(), 0);
    // The lambda keeps the last maximum between calls and restarts the dialog only when it
    // changes. After SetProgressText the maximum is -1: the first report differs from the initial
    // 0 and calls Start with 0, and further reports with -1 only set the position.
    m_onProgress = [dialog, caption, maximum = 0](
                       bool &cancel, int position, int max, const QString &text) mutable {
        if (max != maximum) {
            maximum = max;
            dialog->Start(caption, text, std::max(0, max));
        }
        dialog->SetPosition(std::max(0, position), text);
        cancel = dialog->CheckCancel();
    };
}

// Only stores the values; the handler sees them at the next IsCancelled.
void TPrintDataObjectBase::SetProgress(const QString &text, int position, int maximum)
{
    m_progressText = text;
    m_progressPosition = position;
    m_progressMax = maximum;
}

void TPrintDataObjectBase::SetProgressText(const QString &text)
{
    SetProgress(text, 0, -1);
    // Called for its side effect of reporting the text right away; the answer is dropped, and
    // callers learn of a cancel at their own next check.
    IsCancelled();
}

// Nothing in this class clears the flag again, so the stop holds for the provider's lifetime.
void TPrintDataObjectBase::StopRun(const QString &message, const QStringList &details)
{
    Errors.AddError(message, details.isEmpty() ? nullptr : &details);
    m_stopped = true;
}

// --- temporary files ---------------------------------------------------------------------------

QString TPrintDataObjectBase::TempFolder()
{
    // A folder that could not be created stays in m_tempDir, so later calls throw as well until
    // DeleteTempFiles resets it.
    if (!m_tempDir)
        m_tempDir.emplace(QDir::tempPath() + u"/zubprint-XXXXXX"_s);
    if (!m_tempDir->isValid())
        throw QKException(u"!!Der temporäre Ordner des Drucks kann nicht angelegt werden"_s);
    return m_tempDir->path();
}

QString TPrintDataObjectBase::MakeTempFile(const QString &extension)
{
    // Only a name is made, unique through the UUID; the file itself is left to the caller.
    return TempFolder() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.'
        + extension;
}

// Only files directly in the run's folder are left out of the list. A path with a further slash
// after the folder, or one elsewhere, is listed once and deleted by name.
void TPrintDataObjectBase::AddTempFile(const QString &name)
{
    if (name.isEmpty())
        return;
    // A file in the run's own folder goes with the folder: a whole catalogue
    // makes tens of thousands, whose names are not kept for that.
    if (m_tempDir && m_tempDir->isValid() && name.startsWith(m_tempDir->path() + u'/')
        && name.indexOf(u'/', m_tempDir->path().size() + 1) < 0)
        return;
    if (!m_tempFiles.contains(name))
        m_tempFiles.append(name);
}

// The provider stays usable afterwards: the next TempFolder call creates a new folder under
// another name.
void TPrintDataObjectBase::DeleteTempFiles()
{
    for (const QString &name : std::as_const(m_tempFiles)) {
        if (QFile::exists(name))
            QFile::remove(name);
    }
    m_tempFiles.clear();
    // What the run put into its own folder goes with it.
    m_tempDir.reset();
}

// --- page bookkeeping ---------------------------------------------------------------------------

void TPrintDataObjectBase::AddAfterPrintObject(std::unique_ptr<TAfterPrintObject> object)
{
    // One of the last few fill-ins may take the new one's page on (footers
    // of left and right pages take turns). The fill-ins of a page are filled
    // in their order: none is taken past one of the same page.
    constexpr size_t lookBack = 4;
    if (object) {
        // Starts with the newest fill-in. With a left footer last on page 2 and a right one on
        // page 3, a new left footer for page 4 is declined by the right one and can then be taken
        // on by the left one.
        for (size_t back = 1; back <= std::min(lookBack, m_afterPrintObjects.size()); ++back) {
            TAfterPrintObject *candidate = m_afterPrintObjects[m_afterPrintObjects.size() - back].get();
            if (!candidate)
                continue;
            // The candidate now covers the page, and the new object is freed on return.
            if (candidate->JoinPageOf(*object))
                return;
            // An older fill-in that took this page on would run before the candidate and reverse
            // their order on the page.
            if (candidate->HasPage(object->Page))
                break;
        }
    }
    m_afterPrintObjects.push_back(std::move(object));
}

void TPrintDataObjectBase::SortPageCounters()
{
    // GetPageNumberInfo lets the last counter up to a page win and stops at the first restart
    // after it, which works only in ascending page order.
    std::stable_sort(m_pageCounters.begin(), m_pageCounters.end(),
        [](const auto &a, const auto &b) { return a.Page < b.Page; });
}

void TPrintDataObjectBase::StartPageCounter(quint8 style, bool restart, qint32 start)
{
    // A counter takes effect on the page after the current one; before the first page, -1 + 1
    // gives index 0.
    const int page = m_currentPage + 1;
    for (TPageCntInfoObject &counter : m_pageCounters) {
        if (counter.Page == page) {
            counter.Style = style;
            counter.StartValue = start;
            // A second call for the same page replaces style and start value but cannot take back
            // a restart, such as the one forced for the first counter.
            counter.Restart = counter.Restart || restart;
            return;
        }
    }
    TPageCntInfoObject counter;
    counter.Page = page;
    counter.Style = style;
    counter.StartValue = start;
    // The first counter of a document always starts counting.
    counter.Restart = restart || m_currentPage == -1;
    m_pageCounters.push_back(counter);
    SortPageCounters();
}

void TPrintDataObjectBase::ExcludePageFromNumbering(int page)
{
    // The map serves as a set: only the presence of a key counts, its value is not read.
    m_excludedPages.insert(page, true);
}

void TPrintDataObjectBase::SetCurrentPage(int page)
{
    m_currentPage = page;
    // The highest page only rises here, even when the layout goes back to an earlier page;
    // lowering it is left to DeletePages.
    m_highestPage = std::max(m_highestPage, page);
}

void TPrintDataObjectBase::SelectEnginePage(int page, TQKVPEngine *engine)
{
    if (engine)
        engine->CurrentPage = page + 1;
}

// Finds the range of pages counted together, then counts the pages in it that are not excluded.
// With restarts at pages 0 and 4 and highest page 9, page 6 gets number 3 (pages 4 to 6) and total
// 6 (pages 4 to 9). If page 5 is excluded, these become 2 and 5, and page 5 itself shows the
// number of page 4.
void TPrintDataObjectBase::GetPageNumberInfo(
    int page, int &number, int &start, int &total, quint8 &style) const
{
    int countFrom = 0;
    // Without a later restart the range ends at the highest page so far, so the total is final
    // only once all pages exist.
    int countTo = m_highestPage;
    style = pnsDecimal;
    start = 1;
    for (const TPageCntInfoObject &counter : m_pageCounters) {
        if (counter.Page <= page) {
            // A counter without Restart changes style and start value only; counting goes on from
            // the earlier restart.
            if (counter.Restart)
                countFrom = counter.Page;
            style = counter.Style;
            start = counter.StartValue;
        }
    }
    for (const TPageCntInfoObject &counter : m_pageCounters) {
        if (counter.Page > page && counter.Restart) {
            countTo = counter.Page - 1;
            break;
        }
    }
    const auto counted = [this](int from, int to) {
        int count = 0;
        for (int i = from; i <= to; ++i) {
            if (!m_excludedPages.contains(i))
                ++count;
        }
        return count;
    };
    number = counted(countFrom, page);
    total = counted(countFrom, countTo);
}

QString TPrintDataObjectBase::FormatPageNumber(int value, quint8 style)
{
    // An unknown style value falls back to decimal digits.
    switch (style) {
    case pnsUpperLetters:
        return IntToLetters(value);
    case pnsLowerLetters:
        return IntToLetters(value, true);
    case pnsUpperRoman:
        return IntToRoman(value);
    case pnsLowerRoman:
        return IntToRoman(value, true);
    default:
        return QString::number(value);
    }
}

QString TPrintDataObjectBase::GetPageNumberText(int page) const
{
    int number = 0;
    int start = 1;
    int total = 0;
    quint8 style = pnsDecimal;
    GetPageNumberInfo(page, number, start, total, style);
    // The count begins at 1, hence the - 1: the third page of a range starting at 10 shows 3 + 10
    // - 1 = 12.
    return FormatPageNumber(number + start - 1, style);
}

QString TPrintDataObjectBase::GetAllPagesText(int page) const
{
    int number = 0;
    int start = 1;
    int total = 0;
    quint8 style = pnsDecimal;
    GetPageNumberInfo(page, number, start, total, style);
    // The total is shifted by the start value too, so it matches the number on the last counted
    // page: 6 pages starting at 10 give 15.
    return FormatPageNumber(total + start - 1, style);
}

// PageInfoFields reads the count and the four members back in this order and with these types;
// change both together.
quint32 TPrintDataObjectBase::WritePageInfo(const QList<TPrintPageInfoField> &fields)
{
    if (!m_pageInfoSpool)
        m_pageInfoSpool = std::make_unique<TPrintSpool>(
            TempFolder() + u"/pageinfos.XXXXXX"_s, u"Seitenverzeichnisspeicher nicht lesbar"_s);
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << qint32(fields.size());
    for (const TPrintPageInfoField &field : fields)
        out << field.IsPageNumber << field.IsAllPages << field.Text << field.SourceField;
    return m_pageInfoSpool->Append(record);
}

QList<TPrintPageInfoField> TPrintDataObjectBase::PageInfoFields(quint32 record) const
{
    // The cached copy cannot go stale, because a changed info gets a new record. The comparison is
    // in 64 bits so that -1, meaning nothing read yet, equals no record number.
    if (qint64(record) == m_readPageInfo)
        return m_readPageInfoFields;
    if (!m_pageInfoSpool)
        throw QKException(u"Seitenverzeichnisspeicher nicht lesbar"_s);
    const QByteArray bytes = m_pageInfoSpool->Read(record);
    QDataStream in(bytes);
    qint32 count = 0;
    in >> count;
    QList<TPrintPageInfoField> fields;
    // Checking the stream status ends the loop at the first short read, whatever count the record
    // claims.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TPrintPageInfoField field;
        in >> field.IsPageNumber >> field.IsAllPages >> field.Text >> field.SourceField;
        fields.append(field);
    }
    if (in.status() != QDataStream::Ok || count < 0)
        throw QKException(u"Seitenverzeichnisspeicher nicht lesbar"_s);
    // Cached only after the checks, so a damaged record throws on each attempt.
    m_readPageInfo = record;
    m_readPageInfoFields = fields;
    return fields;
}

TPrintPageInfo TPrintDataObjectBase::GetPageInfo(int index) const
{
    const TPageInfoPlace &place = m_pageInfos.at(size_t(index));
    TPrintPageInfo info;
    info.Page = place.Page;
    info.Fields = PageInfoFields(place.Record);
    return info;
}

void TPrintDataObjectBase::AddPageInfo(std::unique_ptr<TPrintPageInfo> info)
{
    // The info must not be null. The fields are written before the search, so when an info is
    // replaced its former record stays in the spool, unused by the new place.
    const TPageInfoPlace place { info->Page, WritePageInfo(info->Fields) };
    // the page printed last is the one most likely to have one already
    for (auto existing = m_pageInfos.rbegin(); existing != m_pageInfos.rend(); ++existing) {
        if (existing->Page == place.Page) {
            *existing = place;
            return;
        }
    }
    m_pageInfos.push_back(place);
    // Runs only for a page that had no info yet; a replacement returns above without calling the
    // handler.
    if (m_onPageInfoAdded)
        m_onPageInfoAdded(this);
}

void TPrintDataObjectBase::ClearPageInfos()
{
    // Swapping with an empty vector gives its memory back, which clear() would not.
    std::vector<TPageInfoPlace>().swap(m_pageInfos);
    m_pageInfoSpool.reset();
    // A new spool may hand out the same record numbers again, so the cached record has to go with
    // the old spool.
    m_readPageInfo = -1;
    m_readPageInfoFields.clear();
}

// Recomputes the page-number and total texts of the page's infos, for use when counters or the
// page count have changed since they were written.
void TPrintDataObjectBase::RefreshPageInfoPageNumbers(int page)
{
    for (TPageInfoPlace &place : m_pageInfos) {
        if (place.Page != page)
            continue;
        QList<TPrintPageInfoField> fields = PageInfoFields(place.Record);
        bool changed = false;
        for (TPrintPageInfoField &field : fields) {
            if (!field.IsPageNumber && !field.IsAllPages)
                continue;
            const QString text = field.IsPageNumber ? GetPageNumberText(page) : GetAllPagesText(page);
            // A remaining SourceField counts as a change even if the text is equal, so the field
            // ends up with a fixed text and no source.
            if (field.Text != text || !field.SourceField.isEmpty()) {
                field.Text = text;
                field.SourceField.clear();
                changed = true;
            }
        }
        if (changed)
            place.Record = WritePageInfo(fields);
    }
}

void TPrintDataObjectBase::AfterPass(TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    if (Layout && Layout->IsLayoutRoot())
        Layout->AfterPass();
    QElapsedTimer sinceReport;
    // every fill-in reads its page back from the spool and writes it again
    TFreedMemoryReturner freed;
    // The count is only for the progress display; the loop reads the size anew because Fill may
    // shrink the queue. Filled slots stay behind as null entries, which DeletePages does not
    // erase, so index i stays valid while later entries disappear.
    const int count = int(m_afterPrintObjects.size());
    // (a fill-in that deletes pages takes the fill-ins of those pages away)
    for (int i = 0; i < int(m_afterPrintObjects.size()); ++i) {
        // The timer is invalid before its first start, so the first fill-in sets the text at once.
        if (!sinceReport.isValid() || sinceReport.elapsed() > FillInReportMs) {
            SetProgress(TranslateW(u"!!Seitenzahlen werden eingefügt"_s), i, count);
            sinceReport.start();
        }
        // a fill-in goes once it is filled: a long print has one or more for
        // every page, and the pages read back meanwhile take their room
        std::unique_ptr<TAfterPrintObject> object = std::move(m_afterPrintObjects[size_t(i)]);
        // After a cancel or stop the loop still runs to the end, releasing the remaining fill-ins
        // without filling them. As the object was moved out of the queue, a Fill that deletes its
        // own page does not destroy it while it runs.
        if (object && !IsCancelled())
            object->Fill(layout, engine);
        object.reset();
        freed.Tick();
    }
    std::deque<std::unique_ptr<TAfterPrintObject>>().swap(m_afterPrintObjects);
    ReturnFreedMemory();
}

void TPrintDataObjectBase::DeletePages(int first, int last, bool keepPageInfos, TQKVPEngine *engine)
{
    if (engine) {
        engine->DeletePages(first, last);
        m_highestPage = std::min(m_highestPage, engine->PageCount() - 1);
    }
    // Must follow the lowering of m_highestPage, since SetCurrentPage would raise it again. With
    // 10 pages and the last two deleted, the highest page goes from 9 to 7 and a current page of 9
    // becomes 7.
    SetCurrentPage(std::min(m_currentPage, m_highestPage));
    const auto inRange = [first, last](int page) { return page >= first && page <= last; };
    if (!keepPageInfos) {
        std::erase_if(m_pageInfos, [&](const TPageInfoPlace &info) { return inRange(info.Page); });
    }
    // (those filled in already are gone)
    std::erase_if(m_afterPrintObjects,
        [&](const auto &object) { return object && object->DropPages(first, last); });
    // A counter that began on a dropped page is lost with it, and later pages fall back to the
    // counter before.
    std::erase_if(m_pageCounters, [&](const auto &counter) { return inRange(counter.Page); });
    for (int page = first; page <= last; ++page)
        m_excludedPages.remove(page);
}

void TPrintDataObjectBase::MovePage(int from, int to, TQKVPEngine *engine)
{
    if (engine)
        engine->MovePage(from, to);
    // Only the page in the place changes; texts in the record, page numbers included, stay until
    // RefreshPageInfoPageNumbers rewrites them.
    for (TPageInfoPlace &info : m_pageInfos)
        info.Page = RenumberPage(info.Page, from, to);
    for (auto &object : m_afterPrintObjects) {
        if (object)
            object->PageMoved(from, to);
    }
    for (TPageCntInfoObject &counter : m_pageCounters)
        counter.Page = RenumberPage(counter.Page, from, to);
    if (Layout && Layout->IsLayoutRoot())
        Layout->PageMoved(from, to);
    // Renumbering can break the order: with counters at 0 and 4, moving page 4 to 0 turns them
    // into 1 and 0.
    SortPageCounters();
    // Built as a new map, since changing keys in place could overwrite a neighbour not yet
    // renumbered.
    QMap<int, bool> excluded;
    for (auto it = m_excludedPages.cbegin(); it != m_excludedPages.cend(); ++it)
        excluded.insert(RenumberPage(it.key(), from, to), true);
    m_excludedPages = excluded;
    if (engine) {
        // The engine is asked by page number from 1, while PageIndex counts from 0 and is
        // renumbered like the other indexes.
        for (int pageNo = 1; pageNo <= engine->PageCount(); ++pageNo) {
            if (auto *atEnd
                = dynamic_cast<TPrintTypePageAtEndObject *>(engine->GetPageAtEndObject(pageNo)))
                atEnd->PageIndex = RenumberPage(atEnd->PageIndex, from, to);
        }
    }
}

// --- helpers -------------------------------------------------------------------------------------

std::span<const TPrintFieldFunction> TPrintDataObjectBase::FieldFunctions()
{
    return Functions;
}

QString TPrintDataObjectBase::GetPlaceholderCaption(const QString &name)
{
    // The match is exact and case-sensitive.
    for (const TPrintFieldFunction &function : Functions) {
        if (function.Name == name)
            return TranslateW(function.DisplayName.toString());
    }
    return QString();
}

bool TPrintDataObjectBase::SplitPluginFieldName(
    const QString &name, QString &plugin, QString &field)
{
    // Splits at the first dot, so a dot may occur in the field but not in the plug-in name:
    // "[a].[b.c]" gives a and b.c, while "[a.b].[c]" fails because "[a" has no closing bracket. On
    // false both outputs are left untouched.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return false;
    const QString first = name.left(dot);
    const QString second = name.mid(dot + 1);
    const auto bracketed = [](const QString &part) {
        // More than two characters means that empty brackets are refused.
        return part.size() > 2 && part.startsWith(u'[') && part.endsWith(u']');
    };
    if (!bracketed(first) || !bracketed(second))
        return false;
    plugin = first.mid(1, first.size() - 2);
    field = second.mid(1, second.size() - 2);
    return true;
}

// Pages between the two positions shift by one to close the gap. Moving 5 to 2 turns 2, 3, 4 into
// 3, 4, 5; moving 1 to 4 turns 2, 3, 4 into 1, 2, 3. No two pages end up with the same index.
int TPrintDataObjectBase::RenumberPage(int page, int from, int to)
{
    if (page == from)
        return to;
    if (to < from && page >= to && page < from)
        return page + 1;
    if (from < to && page > from && page <= to)
        return page - 1;
    return page;
}
