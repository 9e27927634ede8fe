#pragma once

// The base of every document view: a form that shows one file and can sit in
// a panel of another window. The hosts call the operations below without
// knowing the file kind; the views override them.

#include "ui/widgets/zub_form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QToolBar;

class TZubDokuForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TZubDokuForm(QWidget *owner = nullptr);
    ~TZubDokuForm() override;

    // Whether the catalogue stores its documents enciphered (set by the view
    // factory).
    void SetEncrypted(bool encrypted) { m_encrypted = encrypted; }
    bool IsEncrypted() const { return m_encrypted; }
    bool ImageLoadOption() const { return m_imageLoadOption; }
    void SetImageLoadOption(bool value) { m_imageLoadOption = value; }

    virtual QString GetFileName() { return m_fileName; }
    virtual bool IsDetailWindowShown() { return false; }
    virtual void SetDetailWindowShown(bool /*shown*/) { }
    virtual bool SetPrintEnabled(bool enabled);
    virtual void ShowDocument() { }
    virtual bool CanPrint() { return false; }
    virtual bool SupportsHitPositions() { return true; }
    virtual void PrintDocument(bool /*withDialog*/, int /*option*/) { }
    virtual void HideView() { }
    virtual void ShowView() { }
    virtual void SetToolBarVisible(bool visible);
    virtual bool GetCurrentPosition(QString &position);
    // Whether the entry at a lies nearer before the current position d than
    // the candidate c (numbers; other texts count 0).
    virtual bool IsNearerPosition(const QString &a, const QString &c, const QString &d);
    virtual void CollectHitPositions(const QString & /*word*/, QStringList & /*positions*/) { }
    virtual void GoToHitPosition(const QString & /*position*/) { }
    // Takes the file when it exists (and the document key anew); false for a
    // missing file.
    virtual bool LoadFile(const QString &fileName);
    virtual void GoToAnchor(const QString & /*anchor*/) { }
    virtual bool IsDetailWindowActive() { return false; }

    bool PrintEnabled() const { return m_printEnabled; }
    // The document key when documents are enciphered, else empty.
    QString GetDocumentKey() const { return m_encrypted ? m_documentKey : QString(); }
    // The file's address through the local document server (which may then
    // serve the document folder and the file).
    QString GetServerUrl(const QString &fileName);
    // Authoring mode, or every plug-in agrees and DATABASE\Doku\EnableDokuPrint.
    bool IsPrintAllowed();
    // Lets the browser forget the documents the server handed out.
    void ClearServedFromBrowserCache();
    // Moves the own tool bar's actions into the host bar after the given
    // action (null host: back home).
    void DockToolButtons(QToolBar *host, QAction *after);
    // Handles a link clicked inside the document; true when handled.
    bool OpenLinkedDocument(const QString &target);

    // Where the document key comes from: the H2 database password by default.
    using TKeySource = std::function<QString(TZubDokuForm &form)>;
    static void SetDocumentKeySource(TKeySource source);

protected:
    // Call once the subclass built its tool bar.
    void TakeOwnToolBar();
    // The document folder (native path), empty when none is configured.
    QString DocumentFolder();

private:
    QList<QAction *> m_toolActions;
    bool m_buttonsAtHome = true;
    QPointer<QToolBar> m_ownToolBar;
    QPointer<QToolBar> m_hostToolBar;
    bool m_encrypted = false;
    QString m_documentKey;
    bool m_imageLoadOption = true;
    bool m_printEnabled = true;
    QString m_fileName;
};

// Opens a file with its associated program; true when it started.
bool OpenDokuExternal(const QString &fileName);
