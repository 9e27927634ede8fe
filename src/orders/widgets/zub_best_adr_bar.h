#pragma once

// The addresses tab of the order window: one panel per address kind
// (receiver, sender, and where the project wants them delivery and billing),
// each showing the order's address as text with warnings for missing
// mandatory fields, a link that edits it, a link that picks one from the
// user's address book and, for billing and delivery, a box that makes the
// address follow the sender's. The tab loads the addresses from an order
// header, keeps them in step and saves the user's address books and default
// addresses.

#include "orders/zub_order_address.h"

#include "model/zub_multi_sprache.h"
#include "ui/widgets/zub_form.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class TQKHtmlLabel;
class TZubConfig;
class TZubRecord;

class TBstAdressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TBstAdressBar(QWidget *parent = nullptr);
    ~TBstAdressBar() override;

    int Kind() const { return m_current.Kind; }
    // Reads the caption of the kind and shows the box for billing and
    // delivery only.
    void SetKind(int kind);
    int Mode() const { return m_mode; }
    void SetMode(int mode);

    // The book of the kind with its mandatory flags and the default address
    // from the configuration; the current address becomes the first of the
    // book, or the default address while the user has no address books yet.
    void LoadSettings(TZubConfig &config);
    // The book when it was changed, "USER\Bestellung" marked valid for the
    // variant (none: nothing marked) and the default address.
    void Save(TZubConfig &config, const QString &variant = QString());
    void SaveDefault(TZubConfig &config);

    void SetCurrent(const TZubBestAdress &address);
    TZubBestAdress &Current() { return m_current; }
    const TZubBestAdress &Current() const { return m_current; }
    TBestAdressRecords &Book() { return m_book; }
    TZubBestAdress &Default() { return m_default; }

    bool SameAs() const { return m_sameAs; }
    // Ticks or unticks the box; ticking collapses the panel to its caption.
    void SetSameAs(bool flag);
    bool Collapsed() const { return m_collapsed; }
    // The first mandatory field the address misses (or an invalid e-mail),
    // -1 when none.
    int FindMissingMandatoryField() const;

    // The address as HTML lines with warning pictures.
    QString AddressAsHtml() const;
    // The address as plain text lines, each ended with CR LF.
    QString AddressAsText() const;
    void Refresh();
    // The caption in the current language, a blank in front.
    QString Caption() const;
    void TranslateCaptions();

    // The address dialog with the current address; after OK the book and the
    // current address take the new one.
    void EditAddress();
    // The address book window: the book, the current and the default address
    // come back from it after OK.
    void PickAddress();

    bool EditLinkVisible() const;
    bool ListLinkVisible() const;

    TQKHtmlLabel *AddressLabel() const { return m_label; }
    TQKHtmlLabel *EditLink() const { return m_editLink; }
    TQKHtmlLabel *ListLink() const { return m_listLink; }
    QCheckBox *SameAsBox() const { return m_sameAsBox; }
    QMenu *LabelMenu() const { return m_menu; }

    // After an edit or a pick (also after Cancel), and after the box changed.
    std::function<void(TBstAdressBar &)> OnChanged;
    std::function<void(TBstAdressBar &)> OnSameAsChanged;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void UpdateControls();
    TZubConfig *Config() const;

    int m_mode = 5;
    bool m_sameAs = false;
    bool m_collapsed = false;
    TBestAdressRecords m_book;
    TZubBestAdress m_default;
    TZubBestAdress m_current;
    TZubMultiSprache m_caption;
    QString m_captionSource;
    TZubConfig *m_config = nullptr;

    TQKHtmlLabel *m_label = nullptr;
    TQKHtmlLabel *m_editLink = nullptr;
    TQKHtmlLabel *m_listLink = nullptr;
    QCheckBox *m_sameAsBox = nullptr;
    QMenu *m_menu = nullptr;
};

class TFormBestAdrBar : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormBestAdrBar(QWidget *owner = nullptr);
    ~TFormBestAdrBar() override;

    // Reads the settings and makes the panels: receiver and sender always,
    // delivery and billing as the project says. Runs once, on first use.
    void CreatePanels();

    void LoadFromOrderHeader(const TZubRecord &record);
    // The columns of every shown kind's address into the record.
    void SaveToOrderHeader(TZubDbsBase *database, TZubRecord &record);
    // Null when the kind has no panel.
    TZubBestAdress *GetCurrentAddress(int kind);
    TBestAdressRecords *GetAddressBook(int kind);
    TZubBestAdress *GetDefaultAddress(int kind);
    void SetAddressBook(int kind, const TBestAdressRecords &list);
    // The panel's check and edit, with the e-mail field mandatory for the
    // time of the call when asked.
    int FindMissingMandatoryField(int kind, bool emailRequired);
    void EditAddress(int kind, bool emailRequired);
    // Scrolls the kind's panel into view and gives its edit link the focus.
    void ShowPanel(int kind);
    // 3 when the kind has no panel.
    int GetPanelMode(int kind) const;
    bool HasPanel(int kind) const;
    bool IsPanelVisible(int kind) const;
    void SetPanelVisible(int kind, bool flag);
    void SetPanelsVisible(bool flag);

    void ClearAddresses();
    void SaveSettings();
    void SaveDefaults();
    void ReloadSettings();
    void TranslateCaptions();

    TBstAdressBar *Panel(int kind) const { return m_panels[size_t(kind)]; }
    QGroupBox *Frame(int kind) const { return m_frames[size_t(kind)]; }
    QScrollArea *AdressenBar() const { return m_scroll; }
    QWidget *MainPanel() const { return m_panelMain; }

    // Delivery and billing follow the sender where their box is ticked, and
    // the boxes show whether they do.
    void SyncSameAs();
    // Places the panels; deferred while updates are counted.
    void Layout();
    // Any address changed (edit, pick, box).
    std::function<void()> OnAddressChanged;

private:
    void AddPanel(int kind, bool first);

    QWidget *m_panelMain = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_inner = nullptr;
    QVBoxLayout *m_innerLayout = nullptr;
    std::array<TBstAdressBar *, AddressKindCount> m_panels {};
    std::array<QGroupBox *, AddressKindCount> m_frames {};
    int m_updateCount = 0;
    bool m_created = false;
};

// The caption of the kind's tab in the interface language (the project's
// multilingual caption, else the translated built-in one).
QString AddressKindTabCaption(TZubConfig &config, int kind);

// Picture names in the address texts: the warning sign and the spacer.
inline constexpr QStringView AddressWarningPicture = u"<img src=\"ImgError\">";
inline constexpr QStringView AddressSpacerPicture = u"<img src=\"ImgLeer\">";
