/*
 * Passes each cell, count and message request to the reader that ActiveReader() picks at that
 * moment from IsTextFile and, in TZubExcel, UsePluginReader. Opening a file settles both, so these
 * requests belong after Open. Text options are kept in the built-in text reader and copied to the
 * plug-in reader only when a plug-in claims the file, so they have to be set before
 * CheckPluginReader. The lines of a plug-in land in Lines, where the inherited text reader splits
 * them like lines of its own.
 */
#include "exchange/zub_table_file.h"

#include "foundation/system/zub_environment.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

// --- TQKIntTextWithAPI -----------------------------------------------------------

int TQKIntTextWithAPI::FindPlugin(TAPIPluginManager *manager, const QString &fileName) const
{
    return manager ? manager->FindTablePlugin(fileName) : -1;
}

void TQKIntTextWithAPI::Open(const QString &fileName)
{
    PluginName.clear();
    // TQKIntText::Open only appends to Messages, so those of the previous file have to be cleared
    // here.
    Messages.clear();
    const int plugin = FindPlugin(PluginManager, fileName);
    if (plugin < 0) {
        TQKIntText::Open(fileName);
        return;
    }
    Lines.clear();
    if (const TPlugin *owner = PluginManager->GetPlugin(plugin))
        PluginName = QFileInfo(QFile::decodeName(owner->FileName())).fileName();
    // The lines are taken as delivered: MaxRows and the joining of quoted lines belong to the base
    // Open, which does not run on this path.
    ReadWithPlugin(PluginManager, plugin, fileName);
    if (DeleteEmptyRows)
        DropTrailingEmptyRows();
}

void TQKIntTextWithAPI::ReadWithPlugin(
    TAPIPluginManager *manager, int pluginIndex, const QString &fileName)
{
    const int handle = manager->OpenPluginTable(pluginIndex, fileName);
    if (handle < 0)
        return;
    QString line;
    while (!manager->PluginTableAtEnd(pluginIndex, handle)
        && manager->ReadPluginTableLine(pluginIndex, handle, line))
        Lines.append(line);
    manager->ClosePluginTable(pluginIndex, handle);
}

// --- TQKExcel ---------------------------------------------------------------------

TQKExcel::TQKExcel(QObject *owner)
    : QObject(owner)
    , m_excelReader(std::make_unique<TQKIntExcel>())
    , m_textReader(std::make_unique<TQKIntBigText>())
{
}

TQKExcel::~TQKExcel()
{
    m_textReader->Close();
}

TQKIntBase *TQKExcel::ActiveReader()
{
    // The cast gives both branches a common type, which two different reader classes do not have
    // by themselves.
    return IsTextFile ? static_cast<TQKIntBase *>(m_textReader.get()) : m_excelReader.get();
}

void TQKExcel::SelectReader(const QString &fileName)
{
    // Only the part behind the last dot counts: "list.old.xlsx" is a workbook, and a name without
    // a dot is text.
    IsTextFile = !IsExcelExt(QFileInfo(fileName).suffix());
}

void TQKExcel::Open(const QString &fileName)
{
    SelectReader(fileName);
    ActiveReader()->Open(fileName);
}

void TQKExcel::Close()
{
    ActiveReader()->Close();
}

int TQKExcel::ColCount()
{
    return ActiveReader()->ColCount();
}

int TQKExcel::RowCount()
{
    return ActiveReader()->RowCount();
}

QString TQKExcel::GetCell(int column, int row)
{
    const QString text = ActiveReader()->GetCell(column, row);
    if (TrimLeft && TrimRight)
        return TrimBlanks(text);
    if (TrimLeft)
        return TrimBlanksLeft(text);
    if (TrimRight)
        return TrimBlanksRight(text);
    return text;
}

bool TQKExcel::ReadRow(int row, int count, QStringList &list)
{
    list.clear();
    bool any = false;
    // The loop does not stop at the first filled cell, because the list has to end up with count
    // entries.
    for (int column = 0; column < count; ++column) {
        list.append(GetCell(column, row));
        any = any || !list.constLast().isEmpty();
    }
    return any;
}

void TQKExcel::SetMaxRows(int maxRows)
{
    // Both readers get the limit, as the file name that decides between them may come later.
    m_excelReader->MaxRows = maxRows;
    m_textReader->MaxRows = maxRows;
}

void TQKExcel::SetAsciiImportOptions(const TQKAsciiImportOptions &options)
{
    m_textReader->AsciiOptions = options;
}

void TQKExcel::SetSeparator(const QString &text)
{
    m_textReader->SetSeparator(text);
}

void TQKExcel::SetQuoted(bool quoted)
{
    m_textReader->SetQuoted(quoted);
}

const QStringList &TQKExcel::Messages()
{
    return ActiveReader()->Messages;
}

bool TQKExcel::ExportGrid(const QAbstractItemModel &model, const QList<int> &visibleColumns,
    int firstColumn, bool withHeader)
{
    return m_excelReader->ExportGrid(model, visibleColumns, firstColumn, withHeader);
}

// --- TZubExcel ----------------------------------------------------------------------

TZubExcel::TZubExcel(QObject *owner)
    : TQKExcel(owner)
    , m_pluginReader(std::make_unique<TQKIntTextWithAPI>())
{
}

TZubExcel::~TZubExcel() = default;

TQKIntBase *TZubExcel::ActiveReader()
{
    if (IsTextFile && UsePluginReader)
        return m_pluginReader.get();
    return TQKExcel::ActiveReader();
}

void TZubExcel::Open(const QString &fileName)
{
    // Reading and clearing the flag in one step limits the answer of CheckPluginReader to a single
    // Open; the next plain Open falls back to the built-in readers.
    if (!std::exchange(m_pluginsAsked, false))
        UsePluginReader = false;
    TQKExcel::Open(fileName);
}

void TZubExcel::CheckPluginReader(const QString &fileName)
{
    m_pluginsAsked = true;
    UsePluginReader
        = m_pluginReader->FindPlugin(m_pluginReader->PluginManager, fileName) >= 0;
    if (UsePluginReader)
        m_pluginReader->AsciiOptions = TextReader()->AsciiOptions;
}

void TZubExcel::OpenWithPlugins(const QString &fileName, TAPIPluginManager *manager)
{
    // The manager has to be set first, because CheckPluginReader takes it from the reader. With
    // null, FindPlugin gives -1 and the built-in readers serve the file.
    m_pluginReader->PluginManager = manager;
    CheckPluginReader(fileName);
    Open(fileName);
}

#include "moc_zub_table_file.cpp"
