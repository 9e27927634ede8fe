#pragma once

// The print font of layout texts and its two properties: "Font" of layout
// roots, sections, pages, bands, texts and tables, and the switchable
// heading font "HeaderFont" of the automatic parts-list table. A font set on
// an upper node is inherited by the nodes below until one sets its own; a
// change on an upper node reaches every attribute a lower node did not set
// itself.
//
// Stored below the property's key path <p>: <p>\TFont\Color (a colour name
// or "$" and eight hex digits), \UseSystemFont, \Name, \Size, \Style (the
// four style bits) and <p>\RowHeight; the heading font writes <p>\IsActive
// and its font below <p>\Value.

#include "print/zub_print_layout_property.h"

#include <QFont>
#include <QString>

class TQKPrintFont
{
public:
    TQKPrintFont();

    // The platform font built from the members (rebuilt after every change).
    const QFont &Font() const { return m_font; }
    // A Windows colour value (0x00BBGGRR or a system colour).
    int Color() const { return m_color; }
    int Size() const { return m_size; }
    const QString &Name() const { return m_name; }
    // Bits 1 bold, 2 italic, 4 underline, 8 strike-out.
    quint8 Style() const { return m_style; }
    // Drawn with the program's print font instead of Name.
    bool UseSystemFont() const { return m_useSystemFont; }

    void SetColor(int color);
    void SetSize(int size);
    // Keeps the configured name even when the family is not installed.
    void SetName(const QString &name);
    void SetStyle(quint8 style);
    void SetUseSystemFont(bool use);

    void Assign(const TQKPrintFont &other);
    // Name counts (exactly) only when the font does not use the system font.
    bool IsEqual(const TQKPrintFont &other) const;
    // The family actually drawn: the print font with UseSystemFont, Name
    // when it is installed (letter case ignored), else "Arial".
    QString DrawnFamily() const;
    void UpdateFont();

private:
    QFont m_font;
    int m_color = 0;
    int m_size = 8;
    QString m_name;
    quint8 m_style = 0;
    bool m_useSystemFont = false;
};

class TPrintPropertyFont : public TPrintPropertyClass<TPrintPropertyFont, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFont";

    TQKPrintFont Font;
    // The factor on the line height of texts in this font.
    double RowHeight = 1;

    // Starts from the inherited font property when there is one.
    TPrintPropertyFont(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // Not written while equal to the inherited property.
    bool NotStored() const override;
    // Takes every attribute of the new font that still equals the old one,
    // then passes the change on to the node's children.
    void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty) override;
    // Reads only when <p>\TFont has sub-keys; otherwise everything stays.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    // "Arial  8  Fett+Kursiv (1,5)": name ("Systemschrift" for the system font), size,
    // styles (or "Normal"), and the row height when it is not 1.
    QString DisplayText() const override;
};

class TPrintPropertyFontHeadline
    : public TPrintPropertyClass<TPrintPropertyFontHeadline, TPrintPropertyFont>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFontHeadline";

    // Whether the heading uses this font at all.
    bool IsActive = false;

    TPrintPropertyFontHeadline(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !IsActive; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};
