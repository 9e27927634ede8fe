/*
 * Turns columns of a model into CSV text, saves it in a fresh temporary folder and passes the
 * file's URL to the registered opener, or to the desktop if none is set. Nothing here deletes the
 * file after a successful export.
 */
#include "partslist/widgets/zub_parts_list_output.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

TPartsListFileOpener &FileOpener()
{
    static TPartsListFileOpener opener;
    return opener;
}

// A CSV field: always quoted, inner quotes doubled.
QString CsvField(const QString &text)
{
    // For example, 5" pipe becomes "5"" pipe", so quotes, semicolons and line breaks inside a text
    // cannot end the field.
    QString field = text;
    field.replace(u'"', u"\"\""_s);
    return u'"' + field + u'"';
}

} // namespace

QByteArray PartsListCsv(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions)
{
    QList<int> used;
    // The caller's column order is kept. With columns 0, 2 and 7, firstColumn 1 and a model of
    // five columns, only column 2 remains.
    for (const int c : columns) {
        if (c >= firstColumn && c < model.columnCount())
            used.append(c);
    }
    QString text;
    const auto line = [&](const std::function<QString(int column)> &value) {
        QStringList fields;
        for (const int c : std::as_const(used))
            fields.append(CsvField(value(c)));
        text += fields.join(u';') + u"\r\n"_s;
    };
    if (withCaptions)
        line([&](int c) { return model.headerData(c, Qt::Horizontal).toString(); });
    for (int r = 0; r < model.rowCount(); ++r)
        line([&](int c) { return model.index(r, c).data().toString(); });
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void SetPartsListFileOpener(TPartsListFileOpener opener)
{
    FileOpener() = std::move(opener);
}

bool ExportPartsListPlain(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions)
{
    // a folder of its own (owner-only access) that outlives this call: the
    // spreadsheet program reads the file after we return
    QTemporaryDir folder(QDir::tempPath() + u"/zub-export-XXXXXX"_s);
    if (!folder.isValid())
        return false;
    folder.setAutoRemove(false);
    const QString fileName = folder.filePath(u"Stueckliste.csv"_s);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(PartsListCsv(model, columns, firstColumn, withCaptions)) < 0
        || !file.commit()) {
        // Automatic removal is already off, so a failed export has to clear away its folder
        // itself.
        QDir(folder.path()).removeRecursively();
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(fileName);
    return FileOpener() ? FileOpener()(url) : QDesktopServices::openUrl(url);
}
