#pragma once

// The catalogue print: the user chooses what to print (the current assembly
// with everything below it, or the whole catalogue), the print languages,
// whether the display filter applies and the layout (a stored catalogue
// layout or the default one); the run prints into the page engine with its
// progress dialog and shows the preview, from which the user prints or
// writes a PDF file with the assemblies as its outline.

#include "print/zub_print_catalog_run.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QListWidget;
class QRadioButton;
class TZubForm;

struct TCatalogPrintChoice {
    bool WholeCatalogue = false;
    QStringList Languages;
    bool UseDisplayFilter = true;
    // The index among the stored catalogue layouts; -1 the default layout.
    int Layout = -1;
};

class TFormCatalogPrint : public QDialog
{
    Q_OBJECT

public:
    // languages: the catalogue's data languages (codes), of which checked
    // are checked; layouts: the names of the stored catalogue layouts.
    TFormCatalogPrint(QWidget *parent, const QString &assemblyTitle, const QStringList &languages,
        const QStringList &checked, const QStringList &layouts);

    TCatalogPrintChoice Choice() const;

    QRadioButton *CurrentButton() const { return m_current; }
    QRadioButton *WholeButton() const { return m_whole; }
    QListWidget *LanguageList() const { return m_languages; }
    QCheckBox *FilterBox() const { return m_filter; }
    QComboBox *LayoutCombo() const { return m_layout; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

private:
    void UpdateOk();

    QRadioButton *m_current;
    QRadioButton *m_whole;
    QListWidget *m_languages;
    QCheckBox *m_filter;
    QComboBox *m_layout;
    QDialogButtonBox *m_buttons;
};

// The run's request for the choice: the assembly (empty, or "0" without a
// version, is the catalogue's root) unless the whole catalogue is chosen.
TCatalogPrintRequest CatalogPrintRequest(const TCatalogPrintChoice &choice, const QString &module,
    const QString &version, const QString &progressCaption);

// Asks what to print below the assembly (empty: the catalogue's root), then
// prints with the window's database, formatter, configuration and plug-ins
// and shows the preview. What fails is shown, not thrown.
void PrintCatalogue(TZubForm &window, const QString &module, const QString &version);
