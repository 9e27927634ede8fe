#pragma once

// The base of the document views that show their document in one text
// browser below the print-and-copy tool bar (the HTML and the RTF view): the
// main panel, the tool bar, the copy and print keys, hiding and showing.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_doku_view_parts.h"

#include <functional>

class QTextBrowser;
class QUrl;

class TZubTextDokuForm : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TZubTextDokuForm(QWidget *owner = nullptr);
    ~TZubTextDokuForm() override;

    void EmbedInto(QWidget *parent) override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool visible) override;
    // The tool bar hides where printing is not allowed at all; the print
    // button needs a printer.
    bool SetPrintEnabled(bool enabled) override;

    QAction *PrintButton() const { return m_bar.btnPrint; }
    QAction *CopyButton() const { return m_bar.btnCopy; }

protected:
    // Puts the view into the main panel and wires its links, the buttons
    // and the copy and print keys, which work while copyAllowed answers
    // true. Called once from the subclass's constructor.
    void AttachTextView(QTextBrowser *view, std::function<bool()> copyAllowed);

    virtual void LinkClicked(const QUrl &url) = 0;
    virtual void CopyClick() = 0;
    virtual void PrintClick() = 0;

    QWidget *PanelMain;
    TDokuToolBar m_bar;
};
