#pragma once

// Writing an XML file element by element through a configuration-format XML
// document, with a line break after each element if wished. The update
// manager saves its status tree with it (the tree export of widgets/).

#include <QDomElement>
#include <QString>

#include <memory>

class TZubConfigXML;

class TZubXMLExportHelper
{
public:
    TZubXMLExportHelper();
    ~TZubXMLExportHelper();
    TZubXMLExportHelper(const TZubXMLExportHelper &) = delete;
    TZubXMLExportHelper &operator=(const TZubXMLExportHelper &) = delete;

    // A line-feed text node after each child element added to a parent.
    bool LineBreaks = true;

    // Closes a previous document and opens the file (enciphered with the
    // password when one is given): an existing file is loaded, a missing one
    // starts a new document.
    void Open(const QString &fileName, const QString &password = QString());
    void Close();
    // A batch of changes (nested); the end of the outermost one writes the
    // document to its file.
    void BeginUpdate();
    void EndUpdate();

    // A new element appended to the parent, or to the root element when the
    // parent is null; then a line break after it.
    QDomElement AddElement(QDomElement parent, const QString &name);
    // A line-feed text node appended to the element (with LineBreaks on).
    void AddLineBreak(QDomElement element);

    // The open document; null before Open.
    TZubConfigXML *Document() const { return m_document.get(); }

private:
    TZubConfigXML &CheckedDocument() const;

    std::unique_ptr<TZubConfigXML> m_document;
};
