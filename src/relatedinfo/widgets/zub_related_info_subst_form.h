#pragma once

// The substitution display: the chain of sets behind a found substitution,
// starting at the place it is anchored at (a parts-list row, a material in
// an assembly, or a material wherever it is used), each set with its items,
// and the material that was found highlighted. The search forms embed it
// below their result grid and open the place through its two open events.

#include "ui/widgets/zub_page_forms.h"

#include <QString>

#include <functional>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TSubstSearch;
class TSubstSearchChain;
class TZubDbsBase;

// Where the shown chain applies.
struct TSubstDisplayPlace {
    QString K_VARI;
    QString K_VER;
    QString K_LFDNR;
    QString K_MATNR;
    QString K_MVER;
    // The chain applies to the material wherever it is used.
    bool MaterialWide = false;
    // M_BESTFLAG of that material (only for a material-wide place).
    bool MaterialOrderable = false;
};

class TRelatedInfoSubstForm : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TRelatedInfoSubstForm(QWidget *owner = nullptr);
    ~TRelatedInfoSubstForm() override;

    // The anchor's picture and the anchor block were clicked (the search
    // forms open the place then).
    std::function<void(QObject *sender)> OnAnchorIconClick;
    std::function<void(QObject *sender)> OnAnchorBlockClick;

    // Shows the chain of a substitution search result with its item's
    // material highlighted.
    void ShowSearchResult(const TSubstSearch &result);
    // Nothing shown.
    void Clear();

    const TSubstDisplayPlace &Place() const { return m_place; }
    // The height that shows the whole chain without scrolling.
    int PreferredHeight() const;

    QLabel *LabelPlace = nullptr;
    QToolButton *BtnAnchor = nullptr;
    QTreeWidget *TreeSubst = nullptr;

private:
    void ShowPlace();
    void LoadChain(TZubDbsBase &database, const TSubstSearchChain &anchor,
        const QString &highlightMatnr, const QString &highlightMver);
    QTreeWidgetItem *AddSet(TZubDbsBase &database, const QString &set, const QString &version,
        const QString &highlightMatnr, const QString &highlightMver);
    TZubDbsBase *Database();
    // The pictures the plug-ins show for a set item, as buttons that tell the
    // picture's plug-in when they are clicked.
    void AddPluginPictures(
        QTreeWidgetItem *row, const QString &set, const QString &version, const QString &lfdnr);

    TSubstDisplayPlace m_place;
};
