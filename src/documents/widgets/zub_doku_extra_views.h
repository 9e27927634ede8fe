#pragma once

// Document views for files the other views do not show: a plug-in's document
// form, pictures and drawings in the drawing viewer, programs, and every
// other file (opened with the desktop's program).

#include "documents/widgets/zub_doku_form.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QLabel;
class QPageSize;
class TQKVPEngine;
class QPushButton;
class QToolBar;
class QAction;
class TDLLPanel;
class TFormBaseImageViewer;

// Upper-case extensions without the dot.
bool IsRasterDokuKind(const QString &extension);
bool IsDrawingDokuKind(const QString &extension);

// --- plug-in view ---------------------------------------------------------------------

class TFormDokuViewerFromDLL : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TFormDokuViewerFromDLL(QWidget *owner = nullptr);
    ~TFormDokuViewerFromDLL() override;

    void BindToPlugin(int pluginIndex, int formNo);
    int PluginIndex() const { return m_pluginIndex; }
    int FormNo() const { return m_formNo; }
    intptr_t FormHandle() const { return m_formId; }

    void EmbedInto(QWidget *parent) override;
    void DoIdle(bool &done) override;
    void SetActive(bool active) override;
    bool LoadFile(const QString &fileName) override;
    void ShowDocument() override;
    void CollectHitPositions(const QString &word, QStringList &positions) override;
    bool GetCurrentPosition(QString &position) override;
    void GoToAnchor(const QString &anchor) override;
    void GoToHitPosition(const QString &position) override;
    void SetToolBarVisible(bool visible) override;
    bool CanPrint() override;
    bool SupportsHitPositions() override;
    void PrintDocument(bool withDialog, int option) override;
    void ShowView() override;
    void HideView() override;
    bool SetPrintEnabled(bool enabled) override;
    QString GetFileName() override { return m_loaded; }

private:
    class TAPIPluginManager *Plugins();

    QWidget *pnlMain;
    TDLLPanel *m_panel = nullptr;
    int m_pluginIndex = -1;
    int m_formNo = -1;
    intptr_t m_formId = 0;
    QString m_loaded;
};

// --- image view ------------------------------------------------------------------------

class TFormImageViewer : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TFormImageViewer(QWidget *owner = nullptr);
    ~TFormImageViewer() override;

    void EmbedInto(QWidget *parent) override;
    void ShowDocument() override;
    bool CanPrint() override { return true; }
    void PrintDocument(bool withDialog, int option) override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool visible) override;
    bool SetPrintEnabled(bool enabled) override;
    bool IsDetailWindowShown() override;
    void SetDetailWindowShown(bool shown) override;
    bool IsDetailWindowActive() override;

    // Writes the shown picture (as a file in the folder) on one page of the
    // engine: A3 with the paper option for a picture wider or higher than
    // 409.9 mm; portrait when it is narrower than high. False (an error
    // shown) for an unreadable picture.
    bool PrintTo(TQKVPEngine &engine, bool paperOption, const QString &folder);

    TFormBaseImageViewer *Viewer() const { return m_viewer; }
    QWidget *GearPanel() const { return PanelGear; }
    QToolBar *Tools() const { return ToolBar; }
    QAction *PrintButton() const { return btnPrint; }

private:
    void DropTempCopy();

    QWidget *PanelMain;
    QToolBar *ToolBar;
    QAction *btnPrint;
    QAction *btnCopy;
    QWidget *PanelGear;
    TFormBaseImageViewer *m_viewer;
    QString m_shown;
    QString m_tempCopy;
};

// --- start and open-with views ---------------------------------------------------------

// The panel both share: a title, a text, the file name, its type and icon and
// a start button, centred in the host.
class TFormStartBase : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TFormStartBase(QWidget *owner = nullptr);

    void EmbedInto(QWidget *parent) override;
    void ShowView() override;
    void HideView() override;
    void SetToolBarVisible(bool) override { }

    QWidget *MainPanel() const { return PanelMain; }
    QLabel *FileNameLabel() const { return lb_Filename; }
    QLabel *StarterLabel() const { return lblStarter; }
    QLabel *IconLabel() const { return Image; }
    QPushButton *StartButton() const { return BtnStart; }

    // Seam for tests: the messages the views show.
    static void SetMessageSink(std::function<void(const QString &)> sink);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ShowFileKind(const QString &fileName);
    void Arrange();
    static void Report(const QString &text);
    virtual void StartClick() = 0;

    QWidget *PanelMain;
    QLabel *lblTitle;
    QLabel *Label1;
    QLabel *lblName;
    QLabel *lb_Filename;
    QLabel *lblStarter;
    QLabel *Image;
    QPushButton *BtnStart;
    QPointer<QWidget> m_host;
    int m_designedWidth = 420;
};

// Programs of the catalogue (".BAT", ".EXE"). Nothing from a catalogue is run
// on this system: the start button exports an enciphered program with its
// folder and says that programs are not started.
class TFormStartExt : public TFormStartBase
{
    Q_OBJECT

public:
    explicit TFormStartExt(QWidget *owner = nullptr);
    bool LoadFile(const QString &fileName) override;

    // Seam for tests: the folder the export goes to (empty: cancelled).
    using TFolderChooser = std::function<QString(QWidget *parent)>;
    static void SetFolderChooser(TFolderChooser chooser);
    // The copy the last start deciphered (empty without).
    QString ExportedProgram() const { return m_exported; }

protected:
    void StartClick() override;

private:
    QString m_exported;
};

// Every other file, opened with the desktop's program.
class TFormStartUnknown : public TFormStartBase
{
    Q_OBJECT

public:
    explicit TFormStartUnknown(QWidget *owner = nullptr);
    bool LoadFile(const QString &fileName) override;
    QString GetFileName() override { return m_url.isEmpty() ? TFormStartBase::GetFileName() : m_url; }

    // Seam for tests: where an enciphered document is saved (empty: cancelled).
    using TSaveChooser = std::function<QString(QWidget *parent, const QString &proposal, const QString &filter)>;
    static void SetSaveChooser(TSaveChooser chooser);

protected:
    void StartClick() override;

private:
    QString m_url;
};
