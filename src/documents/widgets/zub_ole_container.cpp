/*
 * Opens a document with the desktop's program and shows a notice in its place. ShowDocument does
 * the work: without a document key it passes on the file itself, with a key it first writes a
 * deciphered copy into a temporary folder. That folder is made once per view, serves each later
 * copy and is removed by the destructor, so the copies last as long as the view.
 */
#include "documents/widgets/zub_ole_container.h"

#include "documents/zub_doku_link_target.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_translated.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool IsOfficeDocExt(const QString &extension)
{
    static const QStringList kinds { u"DOC"_s, u"DOT"_s, u"XLS"_s, u"XLT"_s, u"XLA"_s, u"XLC"_s,
        u"XLW"_s, u"PPS"_s, u"PPT"_s, u"POT"_s, u"PPA"_s, u"XV3"_s };
    return kinds.contains(extension.toUpper());
}

TFormOleContainer::TFormOleContainer(QWidget *owner)
    : TZubDokuForm(owner)
{
    setObjectName(u"FormOleContainer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *panel = new QVBoxLayout(PanelMain);
    ToolbarMain = new QToolBar(PanelMain);
    ToolbarMain->setObjectName(u"ToolbarMain"_s);
    // the desktop's program prints the document
    ToolbarMain->hide();
    panel->addWidget(ToolbarMain);
    m_notice = new QLabel(PanelMain);
    m_notice->setAlignment(Qt::AlignCenter);
    panel->addWidget(m_notice, 1);
    layout->addWidget(PanelMain, 1);
    InitForm();
}

TFormOleContainer::~TFormOleContainer()
{
    // The folder was made with automatic removal switched off, so it has to be deleted here, with
    // all copies in it.
    if (!m_copyFolder.isEmpty())
        QDir(m_copyFolder).removeRecursively();
}

void TFormOleContainer::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

bool TFormOleContainer::LoadFile(const QString &fileName)
{
    return TZubDokuForm::LoadFile(fileName);
}

void TFormOleContainer::ShowDocument()
{
    const QString file = GetFileName();
    // A repeated call for the same file must not start the desktop's program again.
    if (file.isEmpty() || file == m_shown)
        return;
    m_shown = file;
    QString target = file;
    const QString key = GetDocumentKey();
    if (!key.isEmpty()) {
        // a private folder only this user can read, removed with the view
        if (m_copyFolder.isEmpty()) {
            QTemporaryDir folder(QDir::tempPath() + u"/zubdoku_XXXXXX"_s);
            // The QTemporaryDir object ends with this block and would take the folder along;
            // m_copyFolder keeps the path for later documents.
            folder.setAutoRemove(false);
            if (folder.isValid())
                m_copyFolder = folder.path();
        }
        m_copy = m_copyFolder.isEmpty() ? QString() : QDir(m_copyFolder).filePath(QFileInfo(file).fileName());
        bool ok = false;
        try {
            // No folder, a false result and a QKException all end in the same message, and nothing
            // is opened.
            ok = !m_copy.isEmpty() && DecryptFile(file, m_copy, key);
        } catch (const QKException &) {
            ok = false;
        }
        if (!ok) {
            SetCaptionTranslated(m_notice, u"!!Dokument kann im IE nicht angezeigt werden"_s);
            m_copy.clear();
            return;
        }
        QFile::setPermissions(m_copy, QFile::ReadOwner | QFile::WriteOwner);
        target = m_copy;
    }
    OpenDokuFileExternal(this, target);
    // The notice text is set once; further documents leave it standing.
    if (!m_noticeShown) {
        m_noticeShown = true;
        m_notice->setText(u"<center><h1>%1</h1></center>"_s.arg(TranslateW(u"!!Externe Anzeige"_s).toHtmlEscaped()));
    }
}

void TFormOleContainer::HideView() { PanelMain->hide(); }
void TFormOleContainer::ShowView() { PanelMain->show(); }

#include "moc_zub_ole_container.cpp"
