#pragma once

// The settings window of the quotation system: a column of page buttons
// (dealers, customers, suppliers, additional charges, prices, discounts,
// lookup lists, export, dealer logo) beside the page shown. A page is
// loaded the first time its button is pressed and keeps its state; closing
// the window saves every page that was loaded, and only those. Besides, the
// export settings page (export type, HTML templates and their editor) and
// the dealer logo page.

#include "ui/widgets/zub_data_forms.h"

#include <QList>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TQKFileNameEdit;

// The HTML folder of the quotation project ("html" beside the project
// file), created when missing.
QString QuotationHtmlFolder(TZubConfig &quotationConfig);

class TFormExportConfig : public TBrovanOptForm
{
    Q_OBJECT

public:
    explicit TFormExportConfig(QWidget *owner = nullptr);
    ~TFormExportConfig() override;

    QList<QRadioButton *> RG_Export;
    TQKFileNameEdit *FNE_Quote = nullptr;
    TQKFileNameEdit *FNE_Order = nullptr;
    TQKFileNameEdit *FNE_Notepad = nullptr;
    QPushButton *btn_Quote = nullptr;
    QPushButton *Btn_Order = nullptr;

    // -1 when none is selected.
    int ExportType() const;
    void LoadData() override;
    void SaveData() override;
    // The editor on the template of the edit; nothing when it does not exist.
    bool EditTemplateOf(TQKFileNameEdit *edit);

private:
    // What the page showed when it loaded: SaveData writes what differs.
    int m_shownType = -1;
    QStringList m_shownFiles;
};

class TFormQuoteMiscConfig : public TBrovanOptForm
{
    Q_OBJECT

public:
    explicit TFormQuoteMiscConfig(QWidget *owner = nullptr);
    ~TFormQuoteMiscConfig() override;

    QLabel *Image = nullptr;
    TQKFileNameEdit *edtLogoFile = nullptr;

    void LoadData() override;
    void SaveData() override;
    // Whether the preview shows a picture.
    bool HasPicture() const;

private:
    void LoadPicture();
    QString m_shownLogo;
};

class TFormSettings : public TZubForm
{
    Q_OBJECT

public:
    struct TPageEntry {
        QPushButton *Button = nullptr;
        TBrovanOptForm *Page = nullptr;
        bool Loaded = false;
    };

    explicit TFormSettings(QWidget *owner = nullptr);
    ~TFormSettings() override;

    QWidget *pnlButtons = nullptr;
    QLabel *ImgMarker = nullptr;
    QPushButton *BtnHelp = nullptr;
    QPushButton *btnClose = nullptr;
    QGroupBox *PanelDetail = nullptr;

    // A page entry with its button; the window owns the page. Without a page
    // the button stays disabled with the reason as its tool tip.
    void AddPage(const QString &caption, TBrovanOptForm *page, const QString &missing = {});
    void ShowPage(QAbstractButton *button);
    const QList<TPageEntry> &Pages() const { return m_pages; }
    TBrovanOptForm *CurrentPage() const;
    // Every loaded page's save, in page order, inside one batch of both
    // configurations; once.
    void SaveAll();
    void HelpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    QList<TPageEntry> m_pages;
    QButtonGroup *m_group = nullptr;
    int m_current = -1;
    bool m_saved = false;
    QString m_helpFile;
};

// The settings window owned by the page, modal.
void ShowQuotationSettings(TZubForm *page);
