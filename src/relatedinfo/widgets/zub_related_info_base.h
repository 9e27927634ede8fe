#pragma once

// The related-information pages: every page the related-information window
// shows is a TRelatedInfoBase. The window creates one per registry entry,
// gives it its settings key, its parameters and the key of the catalogue
// object, and lets it show its form inside a panel. A built-in page is a
// TRelatedInfoBaseExe with a form derived from TRelatedInfoBaseFormExe; a
// page a plug-in supplies is a TRelatedInfoBaseDll, which hosts the
// plug-in's widget in a TDLLPanel and forwards every operation to the plug-in.

#include "controls/zub_dll_panel.h"
#include "foundation/containers/zub_maps.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_form.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class TRelatedInfoBase;
class TRelatedInfoBaseForm;
class TZubRecords;
struct TRelatedInfoEntry;

// The places of a page, and the display modes of the window that ask for
// them (mode n asks for place n). The names double as configuration
// attributes.
enum TRelatedInfoPlaceIndex {
    rpVisible = 0,
    rpEmbedVisible = 1,
    rpEmbedOrderDetail = 2,
    rpFlyerVisible = 3,
    rpBesidePartsList = 4,
};
inline constexpr int RelatedInfoPlaceCount = 5;
QString RelatedInfoPlaceName(int place);

// The key texts of a request as the pages take them.
struct TRelInfoPartsListKey {
    // K_VARI, K_VER, K_LFDNR, K_SACH, K_SVER, K_MATNR, K_MVER, the shown
    // assembly and its version.
    std::array<QString, 9> Texts;
    const QString &KVari() const { return Texts[0]; }
    const QString &KVer() const { return Texts[1]; }
    const QString &KLfdnr() const { return Texts[2]; }
    const QString &KSach() const { return Texts[3]; }
    const QString &KSver() const { return Texts[4]; }
    const QString &KMatnr() const { return Texts[5]; }
    const QString &KMver() const { return Texts[6]; }
};
// I_IMAGES, I_PVER.
using TRelInfoImageKey = std::array<QString, 2>;
// K_SPRACH, K_KNOTEN, K_KNVER, K_LFDNR, document language, number and
// version, title.
using TRelInfoDokuKey = std::array<QString, 8>;

// Where a request keeps its texts (TRelInfoData positions): 1 the page key,
// 2 to 10 the parts-list texts, 11 and 12 the drawing, 13 to 21 the
// document texts (the 20th is a chapter's page number, which the pages do
// not take).
namespace RelInfoKeyPosition
{
inline constexpr int Page = 1;
inline constexpr int PartsList = 2;
inline constexpr int Image = 11;
inline constexpr int Doku = 13;
inline constexpr int DokuTitle = 21;
} // namespace RelInfoKeyPosition

TRelInfoPartsListKey PartsListKeyOf(const TRelInfoData &request);
TRelInfoImageKey ImageKeyOf(const TRelInfoData &request);
TRelInfoDokuKey DokuKeyOf(const TRelInfoData &request);

// Makes a page's form (the page owns it).
using TRelatedInfoFormClass = std::function<TRelatedInfoBaseForm *(TRelatedInfoBase *page)>;

class TRelatedInfoBase : public QObject
{
    Q_OBJECT

public:
    // The owner is the window that creates the page.
    explicit TRelatedInfoBase(TZubForm *owner);
    ~TRelatedInfoBase() override;

    TZubForm *OwnerForm() const;

    bool DefVisible = false;
    TMapStrToStr Params;
    quint8 Places = 0;
    bool KeysGiven = false;
    QString PageKey;
    TRelatedInfoFormClass EmbeddedFormClass;
    TRelatedInfoFormClass DetailFormClass;
    QString SectionKey;
    TNavigationPath Path;
    TRelInfoPartsListKey PartsListKey;
    TRelInfoImageKey ImageKey;
    TRelInfoDokuKey DokuKey;
    int HelpContext = 0;

    TRelatedInfoBaseForm *EmbeddedForm() const { return m_embeddedForm; }
    TRelatedInfoBaseForm *DetailForm() const { return m_detailForm; }

    // Raise "Kann kein gültiges ZubDbs-Object ermitteln" (…ZubConfig…) when
    // the owner is no program form.
    virtual TZubDbsBase *GetDbs();
    virtual TZubConfig *GetConfig();
    virtual bool GetParam(const QString &name, QString &value);
    virtual void SetParam(const QString &name, const QString &value);
    virtual void SaveSettings(const QString &pageKey);
    virtual void LoadSettings(const QString &pageKey);
    virtual int ShowEmbedded(QWidget *parent) = 0;
    virtual int ShowDetail(QWidget *parent) = 0;
    virtual void IdleNotify(int &shiftState);
    virtual void FilterChanged();
    virtual int ShowModalDetail();
    virtual bool HasData();
    virtual bool HasDataForPanel();
    virtual bool IsAvailable();
    // (-1, -1, -1, -1) for no wish; else a rectangle of the minimum size.
    virtual void GetMinimumSize(QRect &rect);
    virtual void SetPartsListKey(const TRelInfoPartsListKey &key, const TNavigationPath *path);
    virtual void SetImageKey(const TRelInfoImageKey &key);
    virtual void SetDokuKey(const TRelInfoDokuKey &key);
    virtual bool CanOrder();
    virtual void ModalResultNotify(int result);
    // Why the page cannot show anything yet; empty for a page that works.
    virtual QString NotBuiltReason() const { return QString(); }

    // "Kann kein gültiges ZubForm-Object ermitteln" without a program form.
    void GetDataBaseLanguage(QString &language);
    bool IsInPlace(int place) const { return (Places & (1u << place)) != 0; }
    void SetInPlace(int place, bool on);
    void ClearKeys();
    TRelatedInfoBaseForm *CreateEmbeddedForm();
    TRelatedInfoBaseForm *CreateDetailForm();
    int GetDetailHelpContext() const;

private:
    TZubForm *RequireOwner(const QString &message) const;

    QPointer<TRelatedInfoBaseForm> m_embeddedForm;
    QPointer<TRelatedInfoBaseForm> m_detailForm;
};

// The form of a page: its controls lie on one main panel, which the page
// moves into the window's detail panel. The form asks the page's window for
// the configuration, the database and the other service objects.
class TRelatedInfoBaseForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TRelatedInfoBaseForm(TRelatedInfoBase *page);
    // Frees the main panel too while it lies in another window.
    ~TRelatedInfoBaseForm() override;

    TRelatedInfoBase *Page() const { return m_page; }
    QWidget *MainPanel() const { return m_mainPanel; }
    void EmbedInto(QWidget *parent) override;

    virtual void PageActionDone() = 0;
    virtual void LoadFromPage(TRelatedInfoBase *page);
    virtual void SaveToPage(TRelatedInfoBase *page);

    // The main window opens the assembly at the end of the path and selects
    // the entry; then the page's action is done.
    void GotoPath(const TNavigationPath *path, const QString &text);
    // The records go to the order page with the caller's options.
    void AddRecordsToBasket(TZubRecords *records, bool withHistory, bool showQuantityDialog,
        const TNavigationPath *path, int origin);
    // PageActionDone of the first page form up from the control.
    static void NotifyPageActionDone(QObject *control);
    // The page form whose main panel holds the control, or null.
    static TRelatedInfoBaseForm *FormOf(QObject *control);

    IZubFormConfig *GetConfigObject() override;
    TZubDbsBase *GetDbs() override;
    TVisObject *GetVisObject() override;
    TZubUserSettings *GetUserSettings() override;
    TAPIPluginManager *GetApiPluginManagerOrNil() override;
    bool HasApiPluginManager() override;
    void GetDataBaseLanguage(QString &language) override;
    void GetDokuLanguage(QString &language) override;

protected:
    // The window that owns the page, or null.
    TZubForm *HostForm() const;

private:
    QPointer<TRelatedInfoBase> m_page;
    QPointer<QWidget> m_mainPanel;
};

class TRelatedInfoBaseFormExe : public TRelatedInfoBaseForm
{
    Q_OBJECT

public:
    using TRelatedInfoBaseForm::TRelatedInfoBaseForm;
    // Closes the related-information window when it is a window of its own;
    // embedded and in the flyer it stays.
    void PageActionDone() override;
};

class TRelatedInfoBaseExe : public TRelatedInfoBase
{
    Q_OBJECT

public:
    using TRelatedInfoBase::TRelatedInfoBase;
    int ShowEmbedded(QWidget *parent) override;
    int ShowDetail(QWidget *parent) override;
    void SetPartsListKey(const TRelInfoPartsListKey &key, const TNavigationPath *path) override;
};

// A page a plug-in supplies. Every call goes to the plug-in through the
// plug-in manager of the nearest program form and is left out without one.
class TRelatedInfoBaseDll : public TRelatedInfoBase
{
    Q_OBJECT

public:
    using TRelatedInfoBase::TRelatedInfoBase;
    ~TRelatedInfoBaseDll() override;

    int PluginIndex = -1;
    intptr_t PluginHandle = 0;
    TDLLPanel *EmbeddedPanel() const { return m_embeddedPanel; }
    TDLLPanel *DetailPanel() const { return m_detailPanel; }

    void SetPlugin(int index, int pageNo);
    bool GetParam(const QString &name, QString &value) override;
    void SetParam(const QString &name, const QString &value) override;
    void SaveSettings(const QString &pageKey) override;
    void LoadSettings(const QString &pageKey) override;
    int ShowEmbedded(QWidget *parent) override;
    int ShowDetail(QWidget *parent) override;
    void IdleNotify(int &shiftState) override;
    bool HasData() override;
    bool HasDataForPanel() override;
    void GetMinimumSize(QRect &rect) override;
    void SetPartsListKey(const TRelInfoPartsListKey &key, const TNavigationPath *path) override;
    void SetImageKey(const TRelInfoImageKey &key) override;
    void SetDokuKey(const TRelInfoDokuKey &key) override;
    void ModalResultNotify(int result) override;

private:
    TAPIPluginManager *Plugins() const;
    void HandOver(const QString &context, const QStringList &texts, const TNavigationPath *path);
    // The hosted window asked to close: the owning window closes when its
    // close query allows it.
    void CloseRequested();

    QPointer<TDLLPanel> m_embeddedPanel;
    QPointer<TDLLPanel> m_detailPanel;
};

// --- which object a registry entry makes ---------------------------------------

using TRelatedInfoPageFactory = std::function<TRelatedInfoBase *(TZubForm *owner)>;
// The factory of a built-in page class (replaces an earlier one).
void RegisterRelatedInfoPageFactory(const QString &pageClass, TRelatedInfoPageFactory factory);
bool HasRelatedInfoPageFactory(const QString &pageClass);
// The page of the entry, owned by the owner: a plug-in page with its plug-in
// set, or the built-in class's page; null for a class without factory.
TRelatedInfoBase *CreateRelatedInfoPage(const TRelatedInfoEntry &entry, TZubForm *owner);

// A built-in page whose real content is not part of the program yet: its
// button stays disabled with the reason as its tool tip, and its detail
// form says the same.
class TRelatedInfoPendingPage : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoPendingPage(TZubForm *owner);
    bool HasData() override { return false; }
    bool HasDataForPanel() override { return false; }
    QString NotBuiltReason() const override;
};
