#pragma once

// The page engine's document: pages holding text, picture, line and box
// objects placed in tenth-millimetres from the paper's top-left corner, and
// the bookmark tree that PDF output turns into the outline.
//
// Colours are stored as the catalogue's colour values: 0x00BBGGRR
// (ColorToColorRef and ColorRefToColor of the colour theme).

#include "ui/zub_color_theme.h"
#include "ui/zub_mixed_text.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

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
};

// A picture file stretched into its rectangle (aspect ratio kept, centred).
class TVPEPictureObject : public TVPEObject
{
public:
    QString FileName;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    void SaveToText(const QString &folder, QString &line) const override;
    void LoadFromText(const QString &folder, const QString &line) override;
    void Move(int dx, int dy) override;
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
};

// Anything a layout attaches to a page.
class TVPEPageAttachment
{
public:
    virtual ~TVPEPageAttachment() = default;
};

// One page: its objects in drawing order and its format.
class TVPEPage
{
public:
    // Appends and owns.
    void Add(std::unique_ptr<TVPEObject> object);
    int Count() const { return static_cast<int>(m_objects.size()); }
    TVPEObject *Item(int index) const { return m_objects.at(index).get(); }

    int PaperKind = -1;
    int Orientation = 1;
    int Width = 2100;
    int Height = 2970;
    int PrinterIndex = -1;

    TVPEPageAttachment *AtEndObject() const { return m_atEnd.get(); }
    // Replaces (and frees) the attached object.
    void SetAtEndObject(std::unique_ptr<TVPEPageAttachment> object) { m_atEnd = std::move(object); }

private:
    std::vector<std::unique_ptr<TVPEObject>> m_objects;
    std::unique_ptr<TVPEPageAttachment> m_atEnd;
};

// The pages of a document, owned.
class TVPEPages
{
public:
    TVPEPage *Add();
    int Count() const { return static_cast<int>(m_pages.size()); }
    TVPEPage *Item(int index) const { return m_pages.at(index).get(); }
    void Clear() { m_pages.clear(); }
    void Delete(int index);
    void Exchange(int a, int b);
    // Takes the page out of position from and inserts it at position to.
    void Move(int from, int to);

private:
    std::vector<std::unique_ptr<TVPEPage>> m_pages;
};

// A node of the bookmark tree: a title and the index (from 0) of the page it
// leads to. The root's own title and page are not written.
class TQKVPBookMark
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
