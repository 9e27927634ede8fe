#pragma once

// The PDF writer of the program: Qt's PDF engine draws the commands in
// tenth-millimetres (vector text with the fonts embedded, Qt's font
// fallback for characters the face lacks), and the outline of bookmarks is
// added to the finished file. The pages go to a temporary file beside the
// target as they are made, so memory does not grow with the number of
// pages; the target is replaced as a whole when the file is closed.

#include "print/zub_pdf_outline.h"
#include "print/zub_pdf_output.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <memory>
#include <vector>

class TQtPdfSink : public TPdfSink
{
public:
    // The title goes into the file's document information.
    explicit TQtPdfSink(const QString &fileName, const QString &title = QString());
    ~TQtPdfSink() override;

    void NewPage(int width, int height) override;
    void PrintPicture(const QString &fileName, float left, float top, float right, float bottom,
        float clipLeft, float clipTop, float clipRight, float clipBottom, int turn) override;
    void PrintBox(bool filled, int fillColor, int frameColor, int frameWidth, int left, int top,
        int right, int bottom) override;
    void PrintText(float x, float y, float clipLeft, float clipTop, float clipRight,
        float clipBottom, const QStringList &fontNames, float fontHeight, float escapement,
        bool bold, bool italic, bool underline, bool strikeOut, int color,
        const QString &text) override;
    void PrintLine(int color, int width, int x1, int y1, int x2, int y2) override;
    void AddBookMark(const QString &parentKey, const QString &key, const QString &title,
        int pageIndex) override;
    void CloseFile() override;

private:
    void Clip(float left, float top, float right, float bottom);
    QPainter &Painter();

    QString m_fileName;
    QTemporaryFile m_pages;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    TPdfOutlineEntries m_bookMarks;
    bool m_closed = false;
};
