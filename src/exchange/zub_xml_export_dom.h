#pragma once

// The XML document of an export file, built in memory and written in one
// pass in the exporters' form: the declaration and an LF, every element on
// its own line (CR LF) indented by its depth, a text that is an element's
// only child on the element's line.
//
// Values become text nodes entity-encoded (XmlEncodeEntities) and the
// writer escapes character data once more, so element text is escaped twice
// in the file; the importers of these files rely on that. Attribute values
// are kept as given and escaped exactly once, when written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TXmlExportNode
{
public:
    bool IsText() const { return m_isText; }
    const QString &Name() const { return m_name; }
    const QString &Text() const { return m_text; }
    TXmlExportNode *Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<TXmlExportNode>> &Children() const { return m_children; }
    const QList<std::pair<QString, QString>> &Attributes() const { return m_attributes; }

    // Sets the attribute (replacing one of the same name in its place).
    void SetAttribute(const QString &name, const QString &value);
    QString Attribute(const QString &name) const;
    TXmlExportNode *AppendElement(const QString &name);
    TXmlExportNode *AppendText(const QString &text);

private:
    bool m_isText = false;
    QString m_name;
    QString m_text;
    TXmlExportNode *m_parent = nullptr;
    std::vector<std::unique_ptr<TXmlExportNode>> m_children;
    QList<std::pair<QString, QString>> m_attributes;
};

// TAB, LF and CR as character references, the five markup characters as
// entities, other control characters dropped.
QString XmlEncodeEntities(const QString &text);

class TXmlExportDom
{
public:
    TXmlExportDom();
    ~TXmlExportDom();
    TXmlExportDom(const TXmlExportDom &) = delete;
    TXmlExportDom &operator=(const TXmlExportDom &) = delete;

    TXmlExportNode *CreateRootElement(const QString &name);
    // Attributes named and valued pairwise (values as they are).
    TXmlExportNode *AddAttributesElement(const QString &name, const QStringList &attributeNames,
        const QStringList &attributeValues, TXmlExportNode *parent);
    // One child element with an encoded text per name.
    TXmlExportNode *AddChildrenElement(const QString &name, const QStringList &childNames,
        const QStringList &childValues, TXmlExportNode *parent);
    TXmlExportNode *AddTextElement(const QString &name, const QString &value, TXmlExportNode *parent);

    // Replaces the file as a whole (the old one stays when writing fails);
    // raises QKException then.
    void SaveToFile(const QString &fileName) const;
    // The UTF-8 bytes of the document.
    QByteArray ToBytes() const;
    // Those bytes read one by one as Windows-1252 characters.
    QString GetXMLText() const;

    TXmlExportNode *Document() const { return m_document.get(); }

    // Blanks per level.
    int Indent = 2;
    // Each attribute on its own line.
    bool AttributesInNewLine = false;
    // The line break between elements: 0 CR LF, 1 CR, 2 LF.
    quint8 NewLine = 0;
    // Off writes no line breaks and no indentation.
    bool Formatted = true;

private:
    std::unique_ptr<TXmlExportNode> m_document;
};
