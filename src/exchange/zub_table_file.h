#pragma once

// The table-file component: one object through which the program reads a
// table file (a spreadsheet workbook or a delimited text file, chosen by the
// file's extension) as trimmed cells by column and row, and writes a grid
// into a new workbook for the user. TZubExcel, used by the import dialogs,
// first lets a plug-in claim a text file and deliver its lines.

#include "exchange/zub_excel_files.h"
#include "exchange/zub_table_readers.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TAPIPluginManager;

// A text reader whose lines may come from a plug-in that claims the file.
class TQKIntTextWithAPI : public TQKIntText
{
public:
    // The plug-in that claims the file, -1 when none (or no manager).
    int FindPlugin(TAPIPluginManager *manager, const QString &fileName) const;
    // The plug-in's lines when one claims the file, else the file's own.
    void Open(const QString &fileName) override;
    // Opens, reads and closes the plug-in's table into Lines; reading stops
    // at its end or at a line it cannot deliver.
    void ReadWithPlugin(TAPIPluginManager *manager, int pluginIndex, const QString &fileName);

    TAPIPluginManager *PluginManager = nullptr; // not owned
    // The file name of the plug-in library that delivered the lines.
    QString PluginName;
};

class TQKExcel : public QObject
{
    Q_OBJECT

public:
    explicit TQKExcel(QObject *owner = nullptr);
    ~TQKExcel() override;

    // The reader that serves the calls.
    virtual TQKIntBase *ActiveReader();

    // Text unless the extension is XLS, XLSX, XLSM or XLSB (in any case).
    void SelectReader(const QString &fileName);
    virtual void Open(const QString &fileName);
    void Close();
    int ColCount();
    int RowCount();
    // The active reader's cell, trimmed as TrimLeft and TrimRight say.
    QString GetCell(int column, int row);
    // The cells 0 .. count - 1 of the row into the list (cleared first);
    // true when any is not empty.
    bool ReadRow(int row, int count, QStringList &list);
    void SetMaxRows(int maxRows);
    void SetAsciiImportOptions(const TQKAsciiImportOptions &options);
    void SetSeparator(const QString &text);
    void SetQuoted(bool quoted);
    // The active reader's messages (after Open).
    const QStringList &Messages();
    // The visible columns from the first column into a new workbook opened
    // for the user; true on success (errors are shown).
    bool ExportGrid(const QAbstractItemModel &model, const QList<int> &visibleColumns,
        int firstColumn, bool withHeader);

    bool IsTextFile = false;
    bool TrimLeft = true;
    bool TrimRight = true;
    TQKIntExcel *ExcelReader() const { return m_excelReader.get(); }
    TQKIntBigText *TextReader() const { return m_textReader.get(); }

private:
    std::unique_ptr<TQKIntExcel> m_excelReader;
    std::unique_ptr<TQKIntBigText> m_textReader;
};

class TZubExcel : public TQKExcel
{
    Q_OBJECT

public:
    explicit TZubExcel(QObject *owner = nullptr);
    ~TZubExcel() override;

    TQKIntBase *ActiveReader() override;
    // A file opened without asking the plug-ins is read by our own readers.
    void Open(const QString &fileName) override;

    // Asks the plug-ins whether one reads the file; when one does, the text
    // options go over to the plug-in reader.
    void CheckPluginReader(const QString &fileName);
    void OpenWithPlugins(const QString &fileName, TAPIPluginManager *manager);

    bool UsePluginReader = false;
    TQKIntTextWithAPI *PluginReader() const { return m_pluginReader.get(); }

private:
    std::unique_ptr<TQKIntTextWithAPI> m_pluginReader;
    // The plug-ins were asked about the file being opened.
    bool m_pluginsAsked = false;
};
