#pragma once

// TQKFontDialog: the font dialog component of the program's dialogs. It runs
// the font dialog modally, owned by the main application window and placed
// at one third of that window's height, with an optional Apply button. A
// chosen font counts as bold only when its weight is above medium (500): the
// font it gives back is then bold, otherwise of normal weight.

#include <QFont>
#include <QFontDialog>
#include <QObject>

// The common part of the program's system dialogs.
class TQKCommonDialog : public QObject
{
    Q_OBJECT

public:
    explicit TQKCommonDialog(QObject *parent = nullptr);

    int HelpContext = 0;

Q_SIGNALS:
    // The dialog is shown; it has closed.
    void Shown();
    void Closed();

protected:
    // Places the dialog over the owner's screen: centred across, at one third
    // of the owner's height.
    static void PlaceDialog(QWidget *dialog, const QWidget *owner);
};

// Options of the font dialog.
enum TFontDialogOption {
    fdEffects = 0x1, // underline and strike-out offered
    fdApplyButton = 0x2, // an Apply button that raises Apply
    fdLimitSize = 0x4, // the size stays within MinFontSize .. MaxFontSize
    fdFixedPitchOnly = 0x8,
    fdScalableOnly = 0x10,
};
Q_DECLARE_FLAGS(TFontDialogOptions, TFontDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontDialogOptions)

// The font the dialog gives back for the one chosen: bold above weight 500,
// else normal; everything else as chosen.
QFont FontFromChosen(const QFont &chosen);

class TQKFontDialog : public TQKCommonDialog
{
    Q_OBJECT

public:
    explicit TQKFontDialog(QObject *parent = nullptr);

    QFont Font;
    TFontDialogOptions Options = fdEffects;
    // Point sizes; 0: no limit.
    int MinFontSize = 0;
    int MaxFontSize = 0;

    // Shows the dialog; true when the user chose a font (Font holds it).
    // Raises "MainApplicationHandle not set" before the start-up has set
    // the main window. Without a user (daemon mode, tests) it answers false.
    bool Execute();

    // The dialog while Execute runs (null otherwise).
    QFontDialog *Dialog() const { return m_dialog; }

Q_SIGNALS:
    // The Apply button was pressed; Font holds the font shown.
    void Apply();

private:
    QFont LimitSize(const QFont &font) const;

    QFontDialog *m_dialog = nullptr;
};
