#include "relatedinfo/widgets/zub_related_info_subst_form.h"

#include "search/zub_subst_search.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

// Item data: the row is an item of the found material.
constexpr int HighlightRole = Qt::UserRole + 1;

bool FieldTrue(const TZubRecord &record, const QString &name)
{
    const TZubField *field = record.FieldByName(name);
    return field && field->AsBoolean();
}

// Numbers in their numeric order, other texts after them as texts.
bool NumericLess(const QString &left, const QString &right)
{
    bool leftOk = false;
    bool rightOk = false;
    const qint64 l = left.toLongLong(&leftOk);
    const qint64 r = right.toLongLong(&rightOk);
    if (leftOk && rightOk)
        return l < r;
    if (leftOk != rightOk)
        return leftOk;
    return left < right;
}

bool SamePlace(const TZubRecord &link, const TSubstSearchChain &anchor)
{
    return link.ValueOrEmpty(u"SC_VARI"_s) == anchor.SC_VARI
        && link.ValueOrEmpty(u"SC_VER"_s) == anchor.SC_VER
        && link.ValueOrEmpty(u"SC_LFDNR"_s) == anchor.SC_LFDNR
        && link.ValueOrEmpty(u"SC_MATNR"_s) == anchor.SC_MATNR
        && link.ValueOrEmpty(u"SC_MVER"_s) == anchor.SC_MVER;
}

} // namespace

TRelatedInfoSubstForm::TRelatedInfoSubstForm(QWidget *owner)
    : TZubViewerForm(owner)
{
    setObjectName(u"TRelatedInfosubstForm"_s);
    SetCaption(TranslateW(u"!!Substitution"_s));
    QWidget *main = MainPanel();
    main->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *placeRow = new QHBoxLayout;
    BtnAnchor = new QToolButton(main);
    BtnAnchor->setObjectName(u"BtnAnchor"_s);
    BtnAnchor->setText(u"..."_s);
    BtnAnchor->setToolTip(TranslateW(u"!!Einbauort anzeigen"_s));
    BtnAnchor->setEnabled(false);
    LabelPlace = new QLabel(main);
    LabelPlace->setObjectName(u"LabelPlace"_s);
    LabelPlace->setTextFormat(Qt::PlainText);
    placeRow->addWidget(BtnAnchor);
    placeRow->addWidget(LabelPlace, 1);
    layout->addLayout(placeRow);
    TreeSubst = new QTreeWidget(main);
    TreeSubst->setObjectName(u"TreeSubst"_s);
    TreeSubst->setColumnCount(4);
    // the last column holds the plug-ins' pictures of the set items
    TreeSubst->setHeaderLabels({ TranslateW(u"!!Substitution"_s), TranslateW(u"!!Version"_s),
        TranslateW(u"!!Menge"_s), QString() });
    TreeSubst->setRootIsDecorated(true);
    TreeSubst->setUniformRowHeights(true);
    TreeSubst->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(TreeSubst, 1);

    connect(BtnAnchor, &QToolButton::clicked, this, [this] {
        if (OnAnchorIconClick)
            OnAnchorIconClick(this);
    });
    connect(TreeSubst, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // the anchor block is the place row on top
        if (item && TreeSubst->indexOfTopLevelItem(item) == 0 && BtnAnchor->isEnabled()
            && OnAnchorBlockClick)
            OnAnchorBlockClick(this);
    });
}

TRelatedInfoSubstForm::~TRelatedInfoSubstForm() = default;

TZubDbsBase *TRelatedInfoSubstForm::Database()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

void TRelatedInfoSubstForm::Clear()
{
    m_place = TSubstDisplayPlace();
    TreeSubst->clear();
    LabelPlace->clear();
    BtnAnchor->setEnabled(false);
}

void TRelatedInfoSubstForm::ShowSearchResult(const TSubstSearch &result)
{
    Clear();
    const TSubstSearchChain *anchor = result.Chain.FindAnchorLink();
    TZubDbsBase *database = Database();
    if (!anchor || !database)
        return;
    m_place.K_VARI = anchor->SC_VARI;
    m_place.K_VER = anchor->SC_VER;
    m_place.K_LFDNR = anchor->SC_LFDNR;
    m_place.K_MATNR = anchor->SC_MATNR;
    m_place.K_MVER = anchor->SC_MVER;
    m_place.MaterialWide = anchor->PlaceKind() == 0;
    if (m_place.MaterialWide) {
        TZubRecord material;
        if (database->ReadRecord(material, u"MAT"_s, { m_place.K_MATNR, m_place.K_MVER },
                { u"M_MATNR"_s, u"M_VER"_s }))
            m_place.MaterialOrderable = FieldTrue(material, u"M_BESTFLAG"_s);
    }
    ShowPlace();
    LoadChain(*database, *anchor, result.Item.SI_MATNR, result.Item.SI_MVER);
    TreeSubst->expandAll();
    BtnAnchor->setEnabled(true);
}

void TRelatedInfoSubstForm::ShowPlace()
{
    QString text;
    if (m_place.MaterialWide) {
        text = TranslateW(u"!!Material"_s) + u' ' + m_place.K_MATNR + u" / "_s + m_place.K_MVER
            + u" ("_s
            + TranslateW(m_place.MaterialOrderable ? u"!!bestellbar"_s : u"!!nicht bestellbar"_s)
            + u')';
    } else {
        text = TranslateW(u"!!Baugruppe"_s) + u' ' + m_place.K_VARI + u" / "_s + m_place.K_VER;
        if (!m_place.K_LFDNR.isEmpty())
            text += u", "_s + TranslateW(u"!!Position"_s) + u' ' + m_place.K_LFDNR;
        if (!m_place.K_MATNR.isEmpty())
            text += u", "_s + TranslateW(u"!!Material"_s) + u' ' + m_place.K_MATNR + u" / "_s
                + m_place.K_MVER;
    }
    LabelPlace->setText(text);
    auto *anchorItem = new QTreeWidgetItem(TreeSubst);
    anchorItem->setText(0, text);
    anchorItem->setFirstColumnSpanned(true);
}

void TRelatedInfoSubstForm::LoadChain(TZubDbsBase &database, const TSubstSearchChain &anchor,
    const QString &highlightMatnr, const QString &highlightMver)
{
    // the sets in the order the links reach them from the anchor; every set
    // once, so broken data that loops back ends the walk
    using TKey = std::pair<QString, QString>;
    std::deque<TKey> pending { { anchor.SC_ST_DEST, anchor.SC_ST_DEST_VER } };
    std::set<TKey> known { pending.front() };
    while (!pending.empty()) {
        const TKey key = pending.front();
        pending.pop_front();
        AddSet(database, key.first, key.second, highlightMatnr, highlightMver);
        TZubRecords links;
        database.ReadRecords(links, u"S_CHAIN"_s, { key.first, key.second },
            { u"SC_ST_SOURCE"_s, u"SC_ST_SOURCE_VER"_s });
        std::vector<const TZubRecord *> next;
        for (int i = 0; i < links.Count(); ++i)
            if (SamePlace(*links.GetRecord(i), anchor))
                next.push_back(links.GetRecord(i));
        std::stable_sort(next.begin(), next.end(), [](const TZubRecord *l, const TZubRecord *r) {
            return NumericLess(
                l->ValueOrEmpty(u"SC_ST_DEST_SORT"_s), r->ValueOrEmpty(u"SC_ST_DEST_SORT"_s));
        });
        for (const TZubRecord *link : next) {
            const TKey dest { link->ValueOrEmpty(u"SC_ST_DEST"_s),
                link->ValueOrEmpty(u"SC_ST_DEST_VER"_s) };
            if (known.insert(dest).second)
                pending.push_back(dest);
        }
    }
}

QTreeWidgetItem *TRelatedInfoSubstForm::AddSet(TZubDbsBase &database, const QString &set,
    const QString &version, const QString &highlightMatnr, const QString &highlightMver)
{
    auto *setItem = new QTreeWidgetItem(TreeSubst);
    setItem->setText(0, set);
    setItem->setText(1, version);
    TZubRecord setRow;
    if (database.ReadRecord(setRow, u"S_SET"_s, { set, version }, { u"ST_ST_NR"_s, u"ST_VER"_s })
        && !FieldTrue(setRow, u"ST_BESTFLAG"_s))
        setItem->setText(2, TranslateW(u"!!nicht bestellbar"_s));

    TZubRecords items;
    database.ReadRecords(items, u"S_ITEMS"_s, { set, version }, { u"SI_ST_NR"_s, u"SI_ST_VER"_s });
    std::vector<const TZubRecord *> sorted;
    for (int i = 0; i < items.Count(); ++i)
        sorted.push_back(items.GetRecord(i));
    std::stable_sort(sorted.begin(), sorted.end(), [](const TZubRecord *l, const TZubRecord *r) {
        return NumericLess(l->ValueOrEmpty(u"SI_LFDNR"_s), r->ValueOrEmpty(u"SI_LFDNR"_s));
    });
    for (const TZubRecord *item : sorted) {
        auto *row = new QTreeWidgetItem(setItem);
        const QString matnr = item->ValueOrEmpty(u"SI_MATNR"_s);
        const QString mver = item->ValueOrEmpty(u"SI_MVER"_s);
        row->setText(0, matnr);
        row->setText(1, mver);
        row->setText(2,
            (item->ValueOrEmpty(u"SI_MENGE"_s) + u' ' + item->ValueOrEmpty(u"SI_MENGEART"_s))
                .trimmed());
        AddPluginPictures(row, set, version, item->ValueOrEmpty(u"SI_LFDNR"_s));
        const bool found = matnr == highlightMatnr && mver == highlightMver;
        row->setData(0, HighlightRole, found);
        if (found) {
            QFont font = row->font(0);
            font.setBold(true);
            for (int column = 0; column < 3; ++column) {
                row->setFont(column, font);
                row->setBackground(column, palette().highlight());
                row->setForeground(column, palette().highlightedText());
            }
        }
    }
    return setItem;
}

void TRelatedInfoSubstForm::AddPluginPictures(
    QTreeWidgetItem *row, const QString &set, const QString &version, const QString &lfdnr)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (!plugins)
        return;
    QWidget *strip = nullptr;
    const int count = plugins->SubstIconCount();
    for (int icon = 0; icon < count; ++icon) {
        if (!plugins->IsSubstIconVisible(icon, set, version, lfdnr))
            continue;
        // a plug-in that gives no picture leaves an empty one
        QImage picture;
        QString hint;
        plugins->GetSubstIconPicture(icon, picture, set, version, lfdnr, hint);
        if (!strip) {
            strip = new QWidget;
            auto *layout = new QHBoxLayout(strip);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        auto *button = new QToolButton(strip);
        button->setObjectName(u"SubstPluginPicture%1"_s.arg(icon));
        button->setAutoRaise(true);
        button->setToolTip(hint);
        button->setIconSize(picture.isNull() ? QSize(16, 16) : picture.size());
        if (!picture.isNull())
            button->setIcon(QIcon(QPixmap::fromImage(picture)));
        connect(button, &QToolButton::clicked, this, [this, button, icon, set, version, lfdnr] {
            TAPIPluginManager *manager = GetApiPluginManagerOrNil();
            if (!manager)
                return;
            const QPoint at = button->mapToGlobal(QPoint(button->width(), button->height()));
            manager->SubstIconClicked(icon, at.x(), at.y(), set, version, lfdnr);
        });
        strip->layout()->addWidget(button);
    }
    if (strip) {
        static_cast<QHBoxLayout *>(strip->layout())->addStretch(1);
        TreeSubst->setItemWidget(row, 3, strip);
    }
}

int TRelatedInfoSubstForm::PreferredHeight() const
{
    int rows = 0;
    for (QTreeWidgetItemIterator it(TreeSubst); *it; ++it)
        ++rows;
    const int rowHeight = std::max(
        TreeSubst->fontMetrics().height() + 4, rows > 0 ? TreeSubst->sizeHintForRow(0) : 0);
    const int tree = TreeSubst->header()->sizeHint().height() + rows * rowHeight
        + 2 * TreeSubst->frameWidth() + TreeSubst->horizontalScrollBar()->sizeHint().height();
    const int place = std::max(LabelPlace->sizeHint().height(), BtnAnchor->sizeHint().height());
    return place + std::max(0, MainPanel()->layout()->spacing()) + tree;
}

#include "moc_zub_related_info_subst_form.cpp"
