#pragma once

// The printer choice panel (a list of printers grouped by kind, with the
// configure button for a local printer's settings) and the dialog that
// chooses the printer of a printer setup file.

#include <QDialog>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QPushButton;

class TFormPanelSelectPrinter : public QWidget
{
    Q_OBJECT

public:
    // The kinds, by index.
    enum TKind { KindCommon = 0, KindSystem = 1, KindUser = 2, KindLocal = 3 };
    static constexpr int AllKinds = 0xF;

    explicit TFormPanelSelectPrinter(QWidget *parent = nullptr);
    ~TFormPanelSelectPrinter() override;

    // A set of kinds as bits (1 << kind); refills the list.
    void SetKinds(int kinds);
    int Kinds() const { return m_kinds; }
    QStringList UserPrinters;
    QStringList LocalPrinters;
    QString TempSetupFile() const { return m_tempSetupFile; }

    // Puts the main panel into the parent (this panel with none).
    void EmbedInto(QWidget *parent);
    // Selects the printer; a setup file for the same local printer gives
    // the starting settings. True when an item was found.
    bool Select(int kindIndex, const QString &name, const QString &setupFile);
    bool GetSelection(int &kindIndex, QString &name, QString &setupFile) const;

    QComboBox *ComboPrinter() const { return m_combo; }
    QPushButton *ButtonConfigure() const { return m_configure; }
    QWidget *PanelMain() const { return m_panelMain; }

    // The kind's index of a code, 4 for an unknown one.
    static int KindIndex(const QString &code);
    static QString KindCode(int index);

private:
    void Fill();
    void UpdateConfigureButton();
    void Configure();
    // The selected item's text ("KIND:name"), empty without one.
    QString SelectedItem() const;

    int m_kinds = AllKinds;
    QString m_tempSetupFile;
    QWidget *m_panelMain;
    QComboBox *m_combo;
    QPushButton *m_configure;
};

class TFormQKPrinterSetupFileDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQKPrinterSetupFileDlg(QWidget *parent = nullptr);

    void LoadFile(const QString &fileName);
    TFormPanelSelectPrinter *Panel() const { return m_panel; }
    // OK: the chosen printer (and its settings) into the file.
    void SaveFile();

    // Shows the dialog for the file; the modal result.
    static int EditPrinterSetupFile(const QString &fileName);

private:
    TFormPanelSelectPrinter *m_panel;
    QString m_fileName;
};
