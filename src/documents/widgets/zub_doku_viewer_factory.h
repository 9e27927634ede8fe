#pragma once

// Chooses and creates the document view for a file, and the window that shows
// one document on its own.

#include "documents/widgets/zub_doku_form.h"

#include "ui/widgets/zub_form.h"

#include <QPointer>
#include <QString>

class QWidget;

// The views the factory can choose.
enum class TDokuViewKind {
    None,
    Plugin,
    Pdf,
    Rtf,
    StartProgram,
    OpenWith,
    Browser,
    Html,
    Media,
    MediaStreamed,
    Image,
    Office,
};

// The browser view is always there (Qt WebEngine), XML included.
inline constexpr bool kDokuBrowserAvailable = true;
inline constexpr bool kDokuBrowserShowsXml = true;

// The view a file gets, the rules in order; pluginClaims tells whether a
// plug-in's document form claimed the file.
TDokuViewKind DokuViewKindFor(const QString &fileName, bool useBrowser, bool enciphered,
    bool pluginClaims, bool browserAvailable = kDokuBrowserAvailable,
    bool browserShowsXml = kDokuBrowserShowsXml);

// The view for the file, owned by the owner (its enciphered state set), or
// null for an empty name. Plug-ins are asked only when the owner is a program
// form.
TZubDokuForm *CreateDokuViewer(QWidget *owner, const QString &fileName, bool useBrowser, bool enciphered);

// One document in a window of its own ("!!Zusätzliche Information").
class TFormShowDokuSingle : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormShowDokuSingle(QWidget *owner = nullptr);
    ~TFormShowDokuSingle() override;

    // Creates the view and loads the file; false (an error shown and the
    // window asked to close) when the file is not there.
    bool LoadDocument(const QString &fileName, const QString &anchor);

    TZubDokuForm *View() const { return m_view; }
    QWidget *MainPanel() const { return PanelMain; }

    // The size every single-document window starts with (0 × 0 at start).
    static QSize RememberedSize();
    static void SetRememberedSize(const QSize &size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool UseBrowser();
    bool Enciphered();

    QWidget *PanelMain;
    QPointer<TZubDokuForm> m_view;
    bool m_shown = false;
};

// Opens the file in a new single-document window owned by the main form; the
// caption is the title, or the file's name when the title is empty or "...".
TFormShowDokuSingle *ShowDokuSingleFile(
    QWidget *mainForm, const QString &fileName, const QString &anchor, const QString &title);

// The fallback of the "D2" link: the document's file (asked of the plug-ins,
// then of the database) in a window of its own. False when the file is not
// there, the row is missing or hidden by the display filter.
bool ShowDokuSingle(QWidget *mainForm, const QString &language, const QString &number,
    const QString &version, const QString &anchor);
