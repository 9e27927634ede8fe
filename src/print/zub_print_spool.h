#pragma once

// A spool of records: what a long print gathers by the ten thousand and only
// reads again later (the keyword rows, the page infos of a page index) is
// written to a temporary file as it comes, each record at a place that
// stays as it is; memory keeps only the places. The records written last
// wait in a block of their own until it is full, so that writing them is
// one write a block and a record just written is read from memory.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

// A record of texts: each as its length (4 bytes) and its UTF-8 bytes,
// appended to the record.
void AppendTextsRecord(QByteArray &record, const QStringList &texts);
// The count texts of the record from at on; false where it is cut short.
bool ReadTextsRecord(const QByteArray &record, qsizetype at, qsizetype count, QStringList &texts);

class TPrintSpool
{
public:
    // Records start at multiples of this, so that a place fits in 32 bits
    // for a spool of up to 32 GB.
    static constexpr qint64 Unit = 8;
    static constexpr qsizetype BlockBytes = 64 * 1024;

    // A temporary file made from the template on the first record; what a
    // record that cannot be read back raises begins with unreadableText.
    TPrintSpool(const QString &fileTemplate, const QString &unreadableText);
    // On the device (opened for reading and writing, empty).
    TPrintSpool(std::unique_ptr<QIODevice> device, const QString &unreadableText);
    ~TPrintSpool();
    TPrintSpool(const TPrintSpool &) = delete;
    TPrintSpool &operator=(const TPrintSpool &) = delete;

    // Appends the record; its place returned. Raises QKException when the
    // file cannot be made or written.
    quint32 Append(const QByteArray &record);
    // The record at a place Append returned; raises QKException when it
    // cannot be read.
    QByteArray Read(quint32 place) const;
    // Forgets every record; the file goes.
    void Clear();

private:
    QIODevice &Device();
    void WriteBlock();
    QString DeviceName() const;

    QString m_fileTemplate;
    QString m_unreadableText;
    std::unique_ptr<QIODevice> m_device;
    // the records not yet in the file, from m_blockStart on
    QByteArray m_block;
    qint64 m_blockStart = 0;
};
