#pragma once

// A file stream on a temporary file that lives exactly as long as the stream
// (the decrypted-file cache of the local document server keeps its files in
// them).

#include <QFile>
#include <QString>

class TTempFileStream : public QFile
{
public:
    // Creates the file, open for reading and writing, with access for the
    // owner only. An existing file of that name is replaced: it is unlinked
    // and a new file created in its place, so a link planted under the name is
    // never followed. The stream holds an advisory lock (flock) on its file:
    // shared with shareRead, so other readers may lock it too, else exclusive,
    // so nobody else may. A file that another stream still holds cannot be
    // replaced.
    //
    // Raises EStreamError "Datei <name> kann nicht erstellt werden" when the
    // file cannot be created.
    TTempFileStream(const QString &fileName, bool shareRead);
    // Closes the handle and deletes the file when it still exists.
    ~TTempFileStream() override;

    TTempFileStream(const TTempFileStream &) = delete;
    TTempFileStream &operator=(const TTempFileStream &) = delete;

    int Handle() const { return m_handle; }
    const QString &FileName() const { return m_fileName; }

private:
    QString m_fileName;
    int m_handle = -1;
};
