#pragma once

// Printing the sheets of a schematic as pictures, one sheet per page. The
// print object collects the sheet pictures from the database into temporary
// files and lays them out on an output: a page engine with pages that have
// an orientation, a size in tenth-millimetres and pictures placed into
// rectangles. The PDF output here writes through QPdfWriter.

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class TZubDbsBase;

// The pages a print run writes to. Sizes and rectangles are in
// tenth-millimetres.
class IEDocuPageOutput
{
public:
    enum TOrientation { Portrait = 1, Landscape = 2 };

    virtual ~IEDocuPageOutput() = default;
    virtual void BeginDocument(const QString &title) = 0;
    virtual void NewPage() = 0;
    virtual void SetOrientation(int orientation) = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual void DrawPicture(const QString &fileName, const QRect &rect) = 0;
    virtual int PageCount() const = 0;
};

// The progress of a run: a maximum, the position with a status text, and the
// user's cancel.
class IEDocuPrintProgress
{
public:
    virtual ~IEDocuPrintProgress() = default;
    virtual void Start(const QString &title, int max) = 0;
    virtual void SetPosition(int position, const QString &text) = 0;
    virtual bool Cancelled() = 0;
};

// The pages as laid out, written to a paint device afterwards (PDF file or
// printer). The paper is A4 unless set otherwise.
class TEDocuPageList : public IEDocuPageOutput
{
public:
    struct TPicture {
        QString FileName;
        QRect Rect;
    };
    struct TPage {
        int Orientation = Portrait;
        std::vector<TPicture> Pictures;
    };

    // Paper size in tenth-millimetres (portrait).
    void SetPaperSize(int width, int height);

    void BeginDocument(const QString &title) override;
    void NewPage() override;
    void SetOrientation(int orientation) override;
    int PageWidth() const override;
    int PageHeight() const override;
    void DrawPicture(const QString &fileName, const QRect &rect) override;
    int PageCount() const override { return int(m_pages.size()); }

    const QString &Title() const { return m_title; }
    const std::vector<TPage> &Pages() const { return m_pages; }
    bool HasPages() const { return !m_pages.empty(); }
    void Clear();
    // Raises when the file cannot be written.
    void WritePdf(const QString &fileName) const;
    // Paints the pages (a PDF writer or a printer); false when the device
    // cannot be painted on.
    bool Paint(QPagedPaintDevice &device) const;

private:
    TPage &Current();

    QString m_title;
    int m_paperWidth = 2100;
    int m_paperHeight = 2970;
    std::vector<TPage> m_pages;
};

// The picture pages of one print run.
class TEDocuPrintObject
{
public:
    explicit TEDocuPrintObject(IEDocuPageOutput *engine = nullptr);
    ~TEDocuPrintObject();
    TEDocuPrintObject(const TEDocuPrintObject &) = delete;
    TEDocuPrintObject &operator=(const TEDocuPrintObject &) = delete;

    void SetEngine(IEDocuPageOutput *engine) { m_engine = engine; }
    void SetProgress(IEDocuPrintProgress *progress) { m_progress = progress; }

    void CollectSheet(
        TZubDbsBase &database, const QString &schema, const QString &version, const QString &sheet);
    // Every sheet of the content tree, in its order.
    void CollectAll(TZubDbsBase &database, const QString &schema, const QString &version);
    const QStringList &Files() const { return m_files; }
    // Deletes the temporary files.
    void ClearFiles();

    // One page per collected picture; false when the user cancelled.
    bool DrawPages(const QString &title, bool margin);

    // The status text of a page (from 1) of the count.
    static QString PageStatusText(int page, int count);

private:
    void AddSheet(
        TZubDbsBase &database, const QString &schema, const QString &version, const QString &sheet);
    void CollectLevel(TZubDbsBase &database, const QString &schema, const QString &version,
        const QString &level, QStringList &path);

    IEDocuPageOutput *m_engine = nullptr;
    IEDocuPrintProgress *m_progress = nullptr;
    QStringList m_files;
};
