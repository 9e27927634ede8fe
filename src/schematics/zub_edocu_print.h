#pragma once

// Printing the sheets of a schematic as pictures, one sheet per page. The
// print object collects the sheet pictures from the database into temporary
// files and lays them out on an output: a page engine with pages that have
// an orientation, a size in tenth-millimetres and pictures placed into
// rectangles, served by the program's page engine.

#include <QRect>
#include <QString>
#include <QStringList>


class TQKVPEngine;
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

// The pages written into a page engine (A4 paper), which then shows,
// prints or writes them as PDF.
class TEDocuEngineOutput : public IEDocuPageOutput
{
public:
    explicit TEDocuEngineOutput(TQKVPEngine &engine)
        : m_engine(engine)
    {
    }

    void BeginDocument(const QString &title) override;
    void NewPage() override;
    void SetOrientation(int orientation) override;
    int PageWidth() const override;
    int PageHeight() const override;
    // The picture keeps its shape, centred in the rectangle.
    void DrawPicture(const QString &fileName, const QRect &rect) override;
    int PageCount() const override;

    TQKVPEngine &Engine() { return m_engine; }

private:
    TQKVPEngine &m_engine;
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
