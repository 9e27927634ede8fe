#pragma once

// The substitution page of the related information: for the parts-list entry
// it loads the substitution chain that applies (the entry's own, else the one
// of its material in the assembly, else the material's general one) and draws
// it as a graph in a scrollable area; the details of a block, stripe or arrow
// show in a hint panel when the mouse rests on them, and the basket picture
// of a set puts its materials into the shopping basket. The search forms for
// substitutions embed the same form below their result grid and show the
// chain of a result with the found material highlighted.

#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/zub_subst_config.h"
#include "relatedinfo/zub_subst_sets.h"

#include "model/zub_record.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QTimer;
class TFlyer;
class TSubstAnz;
class TSubstBlock;
class TSubstSearch;

class TRelatedInfoSubst : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoSubst(TZubForm *owner);
    ~TRelatedInfoSubst() override;

    TSubstitutionConfig Options;

    // The options of another substitution page; any other page changes
    // nothing.
    void Assign(TRelatedInfoBase *source);
    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
    // From database version 5.1, for an entry with a chain.
    bool HasData() override;
    // From database version 5.1.
    bool IsAvailable() override;
    // The size of the last graph the detail form showed.
    void GetMinimumSize(QRect &rect) override;
};

// The paint box of the graph: it paints every pixel itself and hands its
// mouse events on.
class TSubstPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TSubstPaintBox(QWidget *parent = nullptr);

    std::function<void(QPainter &painter)> OnPaint;
    std::function<void(QMouseEvent *event)> OnMouseDown;
    std::function<void(QMouseEvent *event)> OnMouseMove;
    std::function<void(QMouseEvent *event)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TRelatedInfoSubstForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    // The form of a page.
    explicit TRelatedInfoSubstForm(TRelatedInfoBase *page);
    // The form a search form embeds (no page; the owner answers for the
    // services).
    explicit TRelatedInfoSubstForm(QWidget *owner);
    ~TRelatedInfoSubstForm() override;

    QWidget *PanelMain = nullptr;
    QScrollArea *ElScrollBox1 = nullptr;
    QWidget *PanelPBSubst = nullptr;
    TSubstPaintBox *PBSubst = nullptr;
    TFlyer *Flyer = nullptr;
    QTimer *HintTimer = nullptr;

    // The keys of the shown entry; ordering the anchor block reads them.
    QString K_VARI;
    QString K_VER;
    QString K_LFDNR;

    // The anchor picture and the anchor block were clicked (the search
    // forms open the place then).
    std::function<void(QObject *sender, TSubstBlock *block)> OnAnchorIconClick;
    std::function<void(QObject *sender, TSubstBlock *block)> OnAnchorBlockClick;

    void EmbedInto(QWidget *parent) override;
    void LoadFromPage(TRelatedInfoBase *page) override;
    // Loads and shows the chain for the page's keys.
    void ShowSubstitution(TRelatedInfoSubst &page, const TSubstHighLight *highlight);
    // The chain of a substitution search result with its material
    // highlighted, with the options of the substitution pages.
    void ShowForSearchResult(const TSubstSearch &result);
    // Nothing shown.
    void Clear();
    void Redraw();
    void CollectOrderRecords(TSubstBlock *block, TZubRecords &records);

    TSubstAnz &Graph() const { return *m_graph; }
    const QImage &Bitmap() const { return m_bitmap; }
    TZubRecords &OrderRecords() { return m_orderRecords; }
    int GraphWidth() const { return m_graphWidth; }
    int GraphHeight() const { return m_graphHeight; }
    // The height that shows the whole graph without scrolling.
    int PreferredHeight() const;

    void PBSubstMouseDown(QMouseEvent *event);
    void PBSubstMouseMove(QMouseEvent *event);
    void PBSubstMouseUp(QMouseEvent *event);
    void HintTimerTimer();
    void FlyerReset();
    // The block's order records go to the basket once the click is over.
    void OrderHit(TSubstBlock *block);
    void AnkerHit(TSubstBlock *block);
    void AnkerRectHit(TSubstBlock *block);

private:
    void FormCreate();
    int PluginIconClicked(int pluginIndex, const QPoint &at, const QString &setNr,
        const QString &setVer, const QString &row);
    bool OrderingAllowed();

    std::unique_ptr<TSubstAnz> m_graph;
    std::unique_ptr<TIconCalculatorSubstitution> m_iconCalculator;
    QImage m_bitmap;
    TZubRecords m_orderRecords;
    int m_graphWidth = 0;
    int m_graphHeight = 0;
};
