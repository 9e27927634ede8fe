#pragma once

// The source of an order-list print: the catalogue basket with its order
// header (TZubBestellListeNormal) or one quote or order of the quotation
// database (TZubBestellListeQuote). The print layout root, the print data
// provider, the order layout objects, the field choice dialog and the
// default layouts talk only to this interface.
//
// A source offers named values GROUP.FIELD: groups and fields are listed and
// captioned for the layout editor, and every value is read for a position
// (an entry of the list) and a charge index. It knows the order kind of the
// loaded order (0 order, 1 request, 2 quote; -1 none), the order kinds a
// layout section may choose from, and builds the default layout.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TAPIPluginManager;
class TBestellTyp;
class TPrintBand;
class TPrintConfigBaseObject;
class TPrintConfigBestell;
class TPrintDataTextObject;
class TPrintPage;
class TPrintPropertyTextData;
class TStuecklistenFeld;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

class TZubMultiSprache;

// An owning list of order kinds.
using TBestellTypList = std::vector<std::unique_ptr<TBestellTyp>>;

// The order kinds.
inline constexpr int OrderKindOrder = 0;
inline constexpr int OrderKindRequest = 1;
inline constexpr int OrderKindQuote = 2;

// Adds a field of the database value of the name to the text.
void AddDatabaseTextField(TPrintPropertyTextData &text, const QString &name);
// The marked text translated into each viewer language.
TZubMultiSprache ViewerLanguageTranslations(TZubConfig &config, const QString &source);

class TZubBestellListeBase
{
public:
    TZubBestellListeBase();
    virtual ~TZubBestellListeBase();
    TZubBestellListeBase(const TZubBestellListeBase &) = delete;
    TZubBestellListeBase &operator=(const TZubBestellListeBase &) = delete;

    // Set by the layout root and the print data provider; not owned, may be
    // absent.
    TAPIPluginManager *PluginManager = nullptr;
    // The value formatter of the window that starts the print; not owned.
    TVisObject *ValueFormatter = nullptr;

    // Adds the default layout's nodes under the root.
    virtual void BuildDefaultLayout(TPrintConfigBestell &root) = 0;
    // Reads the configured field lists and rebuilds the value names.
    virtual void LoadFieldConfig(TZubConfig &config) = 0;
    // Loads the order to print (stage 0 the quote, 1 the order stage) and
    // runs LoadFieldConfig.
    virtual void LoadOrder(
        const QString &key, TZubConfig &config, quint8 stage, TZubDbsBase *database)
        = 0;
    // The distinct groups in the order of the value names.
    virtual void GetGroups(QStringList &list, int mode) = 0;
    virtual bool IsOrder() = 0;
    virtual bool IsQuote() = 0;
    virtual bool IsRequest() = 0;
    virtual int GetOrderKind() = 0;
    // The order kinds a layout section may choose from.
    virtual void GetOrderKinds(TBestellTypList &list, TZubConfig &config) = 0;
    virtual QString GetLogoFile(const QString &language, TZubConfig &config, TZubDbsBase *database)
        = 0;
    // The value name as the field choice dialog lists it.
    virtual QString NormalizeFieldName(const QString &name) { return name; }
    virtual void GetFields(const QString &group, QStringList &list, int mode) = 0;
    virtual QString GetGroupCaption(const QString &group) = 0;
    virtual QString GetFieldCaption(
        TZubConfig &config, const QString &group, const QString &language, const QString &field)
        = 0;
    // The value and the typed field name (TABLE.FIELD that the print data
    // provider hands on with it; empty when none).
    virtual QString GetValue(int position, int charge, const QString &name, TZubConfig &config,
        TZubDbsBase *database, const QString &dataLanguage, const QString &interfaceLanguage,
        QString &typedName)
        = 0;
    virtual int GetPositionCount() = 0;
    virtual int GetChargeCount() = 0;

    // The field choice dialog filled from this source with the mode and the
    // current name preselected; the chosen value name, empty when cancelled.
    QString ChooseField(const QString &current, int mode);

    // TABLE.FIELD of a configured field (a plain field layout has no
    // higher-level source, so the name stays as it is).
    static QString GetHigherLevelFieldName(const TStuecklistenFeld &field);

    // --- builders of the default layouts (lengths in tenth-millimetres) -------------------
    // A band under the owner named by the translated caption.
    static TPrintBand *AddBand(TPrintConfigBaseObject *owner, const QString &caption, double x,
        double y, double width, double height, quint8 mode, bool autoHeight, double minimum,
        double maximum);
    // A data text without fields that shows the caption in every interface language.
    static TPrintDataTextObject *AddText(TPrintConfigBaseObject *owner, double x, double y,
        double width, double height, const QString &caption, int size, quint8 style);
    // A data text bound to GROUP.FIELD, printed unchanged.
    TPrintDataTextObject *AddDataText(TPrintConfigBaseObject *owner, double x, double y,
        double width, double height, const QString &group, const QString &field, int size,
        quint8 style, bool framed, bool underlined);
    // The label in every interface language followed by " %1".
    static void SetLabelSuffix(TPrintDataTextObject &text, const QString &label);
    // " %n" and the currency field after a caption's text (n its fields + 1),
    // in every interface language; nothing when prices show their currency.
    static void AddCurrencySuffix(
        TPrintPropertyTextData &text, TZubConfig &config, const QString &currencyField);
    // "Seite %1 von %2" at the page's foot.
    static TPrintDataTextObject *AddPageNumber(TPrintPage *page);

protected:
    // The configuration of the layout root the builders work under.
    static TZubConfig *ConfigOf(TPrintConfigBaseObject *node);
};

// The field choice dialog: the widgets library registers it; without one
// ChooseField answers an empty name.
using TOrderFieldChooser
    = std::function<QString(TZubBestellListeBase &source, const QString &currentName, int mode)>;
void SetOrderFieldChooser(TOrderFieldChooser chooser);

// The source for DATABASE\Bestellung\QuotationSystem: the quotation source
// for the owner (whose database it reads) when set, else the basket source;
// none without a configuration.
std::unique_ptr<TZubBestellListeBase> CreateBestellListe(
    TZubConfig *config, TPrintConfigBestell *owner);
