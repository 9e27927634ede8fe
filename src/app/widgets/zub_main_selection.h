#pragma once

// The main selection of the main window: the menu item "menuHauptauswahl"
// and the tool button "SpeedButtonHauptauswahl" open it; the start dialog
// (kept by the window once made) or a plug-in's window on the main-selection
// tab chooses the node of kind "B" whose pages the window shows.

#include <QString>

class QWidget;
class TDLLPanel;
class TMainWindow;
struct TStartDlgInfo;

// The start dialog as the window's main-selection choice: made once, owned
// by the window, initialised with the common root. False when cancelled;
// skippable tells whether it could answer without being shown.
bool RunStartDialog(QWidget *owner, const QString &rootNode, const QString &rootVersion,
    QString &node, QString &version, bool &skippable);
// The text of the structure entry that leads to the node selected in the
// window's start dialog, in the documentation language; false while the
// window has no start dialog.
bool MainSelectionText(QWidget *window, QString &text);
// Registers RunStartDialog as the window's main-selection choice and
// MainSelectionText as the text of its choice.
void RegisterStartDialog();

// The handler of the menu item and the tool button.
void MainSelectionClick(TMainWindow &window);
// The main selection, back to the first page afterwards.
void OpenMainSelection(TMainWindow &window);
// A plug-in's main-selection window on the tab "tshStartDlg".
void ShowPluginMainSelection(TMainWindow &window, bool lockSearch);
// The node a plug-in's main-selection window chose.
void MainSelectionChosen(TMainWindow &window, const TStartDlgInfo &info);
// The panel that hosts the plug-in's window; null before the first showing.
TDLLPanel *PluginMainSelectionPanel(TMainWindow &window);
