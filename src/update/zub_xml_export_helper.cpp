#include "update/zub_xml_export_helper.h"

#include "config/zub_config_xml.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

TZubXMLExportHelper::TZubXMLExportHelper() = default;
TZubXMLExportHelper::~TZubXMLExportHelper() = default;

TZubConfigXML &TZubXMLExportHelper::CheckedDocument() const
{
    if (!m_document)
        throw QKException(u"TZubXMLExportHelper: no document open"_s);
    return *m_document;
}

void TZubXMLExportHelper::Open(const QString &fileName, const QString &password)
{
    Close();
    auto document = std::make_unique<TZubConfigXML>();
    document->SetPassword(password);
    document->OpenFile(fileName);
    m_document = std::move(document);
}

void TZubXMLExportHelper::Close()
{
    m_document.reset();
}

void TZubXMLExportHelper::BeginUpdate()
{
    CheckedDocument().BeginCaching();
}

void TZubXMLExportHelper::EndUpdate()
{
    CheckedDocument().EndCaching();
}

QDomElement TZubXMLExportHelper::AddElement(QDomElement parent, const QString &name)
{
    TZubConfigXML &document = CheckedDocument();
    QDomElement element = document.Document().createElement(name);
    QDomElement owner = parent.isNull() ? document.RootElement() : parent;
    owner.appendChild(element);
    AddLineBreak(owner);
    return element;
}

void TZubXMLExportHelper::AddLineBreak(QDomElement element)
{
    if (!LineBreaks || element.isNull())
        return;
    element.appendChild(CheckedDocument().Document().createTextNode(u"\n"_s));
}
