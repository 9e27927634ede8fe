#pragma once

// The modal dialog "!!Wählen Sie die gewünschte Baugruppe": the user picks an
// assembly from the assembly tree, for example the root below which a search
// runs. One entry routine starts from a navigation path (as text) and returns
// one, the other starts from an assembly and returns one. On cancel the
// arguments stay as they were.

#include "ui/widgets/zub_form.h"

class QDialogButtonBox;
class TFormZubTreeView;
class TNavigationPath;

class TFormDlgSelectBaugruppe : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgSelectBaugruppe(QWidget *owner = nullptr, bool useDisplayFilter = false);
    ~TFormDlgSelectBaugruppe() override;

    // The tree's root entry with the root text in that language.
    void SetTreeRoot(
        const QString &number, const QString &version, const QString &language, int depthLimit);
    void GetSelection(QString &number, QString &version, QString &caption);
    void GetSelectedPath(TNavigationPath &path);

    TFormZubTreeView *Tree() const { return m_tree; }
    QWidget *PanelTree() const { return m_panelTree; }
    QDialogButtonBox *ButtonPanel() const { return m_buttonPanel; }

private:
    TFormZubTreeView *m_tree = nullptr;
    QWidget *m_panelTree = nullptr;
    QDialogButtonBox *m_buttonPanel = nullptr;
};

// Path in and out as text: one "module<TAB>version<TAB>row" line per entry,
// lines joined by CR LF (the row part is left out where it is empty).
bool SelectAssemblyByPath(QString &path, QString &caption, bool useDisplayFilter, QWidget *owner,
    const QString &rootNumber, const QString &rootVersion, const QString &language,
    int depthLimit);
bool SelectAssembly(QString &number, QString &version, QString &caption, bool useDisplayFilter,
    QWidget *owner, const QString &rootNumber, const QString &rootVersion,
    const QString &language, int depthLimit);

// The path as text in the form above.
QString NavigationPathText(const TNavigationPath &path);
