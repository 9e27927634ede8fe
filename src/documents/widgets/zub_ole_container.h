#pragma once

// Office documents (Word, Excel, PowerPoint, XV3): this system cannot host
// them inside the window, so the view opens them with the desktop's program
// and shows a notice ("!!Externe Anzeige") in their place. Printing is the
// program's business.

#include "documents/widgets/zub_doku_form.h"

class QLabel;
class QToolBar;

// Without the dot, any case.
bool IsOfficeDocExt(const QString &extension);

class TFormOleContainer : public TZubDokuForm
{
    Q_OBJECT

public:
    explicit TFormOleContainer(QWidget *owner = nullptr);
    ~TFormOleContainer() override;

    void EmbedInto(QWidget *parent) override;
    bool LoadFile(const QString &fileName) override;
    void ShowDocument() override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool) override { }
    bool CanPrint() override { return false; }

    QLabel *Notice() const { return m_notice; }
    QToolBar *Tools() const { return ToolbarMain; }
    bool NoticeShown() const { return m_noticeShown; }
    // The deciphered copy handed to the desktop (empty when none).
    QString PrivateCopy() const { return m_copy; }

private:
    QWidget *PanelMain;
    QToolBar *ToolbarMain;
    QLabel *m_notice;
    QString m_shown;
    QString m_copyFolder;
    QString m_copy;
    bool m_noticeShown = false;
};
