#pragma once

// The page engine's document: pages holding text, picture, line and box
// objects placed in tenth-millimetres from the paper's top-left corner, and
// the bookmark tree that PDF output turns into the outline.
//
// Colours are stored as the catalogue's colour values: 0x00BBGGRR
// (ColorToColorRef and ColorRefToColor of the colour theme).

#include "print/zub_print_memory.h"

#include "ui/zub_color_theme.h"
#include "ui/zub_mixed_text.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class QDataStream;
class QTemporaryFile;
class TVPEPages;

// Base of the page objects.
class TVPEObject
{
public:
    virtual ~TVPEObject() = default;
    // The object as one line of TAB-separated fields; a picture copies its
    // file into the folder under a new name.
    virtual void SaveToText(const QString &folder, QString &line) const = 0;
    // The inverse; a picture's file is looked up in the folder.
    virtual void LoadFromText(const QString &folder, const QString &line) = 0;
    virtual void Move(int dx, int dy) = 0;
    // The object's kind and fields in the binary form of the page spool.
    virtual void Store(QDataStream &out) const = 0;
    // The object a stored record begins (its kind read), its fields read;
    // null for an unknown kind.
    static std::unique_ptr<TVPEObject> Restore(QDataStream &in);

protected:
    virtual void RestoreFields(QDataStream &in) = 0;
};

// A block of text; CR LF separates lines, a name between two "#" is an
// inline picture of the engine's cache, "##" is one "#".
class TVPEWideStringTextObject : public TVPEObject
{
public:
    QString Text;
    QString FontName;
    int FontSize = 10;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    quint8 LineAlignment = 0;
    quint8 HAlign = 0;
    quint8 VAlign = 0;
    int Color = 0;
    quint8 Bold = 0;
    quint8 Underline = 0;
    quint8 Italic = 0;
    quint8 StrikeOut = 0;
    int Pitch = 0;
    int Angle = 0;
    quint8 WordWrap = 0;
    double LineSpacing = 1.0;

    // The block's format for the mixed-text drawing, with the font height
    // and pitch in the units of the device it is drawn on.
    TMixedTextFormat MixedFormat(qreal fontHeight, qreal pitch) const;

    void SaveToText(const QString &folder, QString &line) const override;
    void LoadFromText(const QString &folder, const QString &line) override;
    void Move(int dx, int dy) override;
    void Store(QDataStream &out) const override;

protected:
    void RestoreFields(QDataStream &in) override;
};

// A picture file stretched into its rectangle (aspect ratio kept, centred),
// turned by Turn degrees clockwise (0, 90, 180, 270) when it is drawn.
class TVPEPictureObject : public TVPEObject
{
public:
    QString FileName;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Turn = 0;

    void SaveToText(const QString &folder, QString &line) const override;
    void LoadFromText(const QString &folder, const QString &line) override;
    void Move(int dx, int dy) override;
    void Store(QDataStream &out) const override;

protected:
    void RestoreFields(QDataStream &in) override;
};

// A line; the pen width is in device pixels.
class TVPELineObject : public TVPEObject
{
public:
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int PenWidth = 0;
    int PenColor = 0;

    void SaveToText(const QString &folder, QString &line) const override;
    void LoadFromText(const QString &folder, const QString &line) override;
    void Move(int dx, int dy) override;
    void Store(QDataStream &out) const override;

protected:
    void RestoreFields(QDataStream &in) override;
};

// A box; pen width in device pixels (0: no frame), filled unless transparent.
class TVPEBoxObject : public TVPEObject
{
public:
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int PenWidth = 0;
    int PenColor = 0;
    int Transparent = 1;
    int BrushColor = 0xFFFFFF;

    void SaveToText(const QString &folder, QString &line) const override;
    void LoadFromText(const QString &folder, const QString &line) override;
    void Move(int dx, int dy) override;
    void Store(QDataStream &out) const override;

protected:
    void RestoreFields(QDataStream &in) override;
};

// Anything a layout attaches to a page.
class TVPEPageAttachment : public TPageLifetimeObject
{
public:
    virtual ~TVPEPageAttachment() = default;
};

// One page: its objects in drawing order and its format. A page of a long
// document keeps its objects in the document's spool file while it is not
// in use (TVPEPages): they are read back when the page is asked for them.
class TVPEPage : public TPageLifetimeObject
{
public:
    TVPEPage() = default;
    ~TVPEPage();
    TVPEPage(const TVPEPage &) = delete;
    TVPEPage &operator=(const TVPEPage &) = delete;

    // Appends and owns.
    void Add(std::unique_ptr<TVPEObject> object);
    int Count() const { return m_count; }
    // The object stays valid while the page is in use: until the document
    // has touched more than TVPEPages::ResidentPages other pages.
    TVPEObject *Item(int index) const;
    // Objects changed through Item() are written to the spool again.
    void Changed();
    // Whether the objects are in memory (and not only in the spool).
    bool IsResident() const { return m_resident; }
    // The objects held in memory.
    int ObjectsInMemory() const { return static_cast<int>(m_objects.size()); }

    int PaperKind = -1;
    int Orientation = 1;
    int Width = 2100;
    int Height = 2970;
    int PrinterIndex = -1;

    TVPEPageAttachment *AtEndObject() const { return m_atEnd.get(); }
    // Replaces (and frees) the attached object.
    void SetAtEndObject(std::unique_ptr<TVPEPageAttachment> object) { m_atEnd = std::move(object); }

private:
    friend class TVPEPages;
    void Use() const;

    TVPEPages *m_owner = nullptr;
    mutable std::vector<std::unique_ptr<TVPEObject>> m_objects;
    // Where the page's objects stand in the spool, all in one run (a page
    // that changed is written anew); m_spooled of the resident objects are
    // there.
    mutable qint64 m_spoolOffset = 0;
    mutable qint64 m_spoolLength = 0;
    mutable int m_spooled = 0;
    mutable bool m_resident = true;
    // An object already in the spool was changed: the page is written anew.
    mutable bool m_rewrite = false;
    int m_count = 0;
    std::unique_ptr<TVPEPageAttachment> m_atEnd;
};

// The pages of a document, owned. At most ResidentPages pages hold their
// objects in memory; the others are written to a temporary spool file (made
// when the document first grows beyond that) and read back when used, so a
// long document takes memory for the pages in use only.
class TVPEPages
{
public:
    static constexpr int ResidentPages = 8;

    TVPEPages();
    ~TVPEPages();
    TVPEPages(const TVPEPages &) = delete;
    TVPEPages &operator=(const TVPEPages &) = delete;

    TVPEPage *Add();
    int Count() const { return static_cast<int>(m_pages.size()); }
    TVPEPage *Item(int index) const { return m_pages.at(index).get(); }
    void Clear();
    void Delete(int index);
    void Exchange(int a, int b);
    // Takes the page out of position from and inserts it at position to.
    void Move(int from, int to);
    // The pages whose objects are in memory.
    int ResidentCount() const { return static_cast<int>(m_resident.size()); }

private:
    friend class TVPEPage;
    // Marks the page as used last; reads its objects back and writes the
    // page used longest ago to the spool when too many are in memory.
    void Use(const TVPEPage &page);
    void Load(const TVPEPage &page);
    void Unload(const TVPEPage &page);
    void Forget(const TVPEPage &page);
    QTemporaryFile &Spool();

    std::vector<std::unique_ptr<TVPEPage>> m_pages;
    // The pages in memory, used last at the end.
    mutable std::vector<const TVPEPage *> m_resident;
    std::unique_ptr<QTemporaryFile> m_spool;
};

// A node of the bookmark tree: a title and the index (from 0) of the page it
// leads to. The root's own title and page are not written.
class TQKVPBookMark : public TPageLifetimeObject
{
public:
    TQKVPBookMark() = default;
    TQKVPBookMark(const TQKVPBookMark &) = delete;
    TQKVPBookMark &operator=(const TQKVPBookMark &) = delete;

    QString Title;
    int PageNo = 0;

    // Sets the child's parent and appends it; returns it.
    TQKVPBookMark *AddChild(std::unique_ptr<TQKVPBookMark> child);
    // A new child with the title and page.
    TQKVPBookMark *AddChild(const QString &title, int pageNo);
    // Empties the title, page 0, frees the children.
    void Clear();
    int Count() const { return static_cast<int>(m_children.size()); }
    TQKVPBookMark *Child(int index) const { return m_children.at(index).get(); }
    TQKVPBookMark *Parent() const { return m_parent; }

    // The contents entry of a catalogue print the node stands for (not owned).
    void SetTocData(const void *data) { m_tocData = data; }
    const void *GetTocData() const { return m_tocData; }

private:
    std::vector<std::unique_ptr<TQKVPBookMark>> m_children;
    TQKVPBookMark *m_parent = nullptr;
    const void *m_tocData = nullptr;
};
