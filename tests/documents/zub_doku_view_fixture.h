#pragma once

// What the document view tests share: an empty project, documents
// enciphered with a key, and the base fixture of the views: a project in a
// folder of the test's own whose documents lie in that folder (or a
// subfolder), one document key for every view, and the catalogue links the
// views send collected.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/zub_doku_http_server.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace dokutest
{

// An empty project file in the folder.
inline QString NewProject(const QString &folder)
{
    const QString project = folder + QStringLiteral("/project.qkk");
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    return project;
}

// The bytes as an enciphered document file holds them.
inline QByteArray Enciphered(const QByteArray &plain, const QString &key)
{
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray cipher;
    QBuffer out(&cipher);
    out.open(QIODevice::WriteOnly);
    EncryptStream(&in, &out, key);
    return cipher;
}

class TDokuViewTest : public ::testing::Test
{
protected:
    // The key every view deciphers with; the documents folder below the
    // test's folder ("" for the folder itself, else "/name").
    explicit TDokuViewTest(QString key = QStringLiteral("doc-key"), QString pool = QString())
        : m_key(std::move(key))
        , m_pool(std::move(pool))
    {
    }

    void SetUp() override
    {
        m_folder = zubtest::NewFolder();
        ASSERT_TRUE(m_config.OpenConfigFile(NewProject(m_folder), true));
        m_config.WriteString(QStringLiteral("DATABASE\\Doku\\PDFPath"), m_folder + m_pool);
        TZubDokuForm::SetDocumentKeySource([key = m_key](TZubDokuForm &) { return key; });
        SetDokuLinkParameterParser([this](bool, const QString &text) {
            m_sent.append(text);
            LinkSent();
            return true;
        });
    }
    void TearDown() override
    {
        TZubDokuForm::SetDocumentKeySource({});
        SetDokuLinkParameterParser({});
        ShutDownDokuServer();
    }
    // A catalogue link reached the main window's parser.
    virtual void LinkSent() { }

    // Writes the file into the test's folder.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString file = m_folder + u'/' + name;
        zubtest::WriteBytes(file, bytes);
        return file;
    }

    QString m_key;
    QString m_pool;
    QString m_folder;
    TZubConfigExe m_config;
    QStringList m_sent;
};

} // namespace dokutest
