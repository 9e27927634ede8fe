/*
 * Lays out three panels in a strip of fixed height and turns visibility flags and the filter state
 * into what the user sees. The constructor builds everything and leaves the strip hidden until
 * Apply shows it. A click on the button changes no filter here; it goes out as FilterClicked, and
 * UpdateFilterButton then sets how the button looks.
 */
#include "app/widgets/zub_filter_bar.h"

#include "controls/zub_tool_bar.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TZubFilterBar::TZubFilterBar(QWidget *parent)
    : QWidget(parent)
    , m_leftPanel(new QLabel(this))
    , m_filterPanel(new QWidget(this))
    , m_filterToolBar(new TQKToolBar(m_filterPanel))
    , m_filterButton(nullptr)
    , m_fastSearchPanel(new QWidget(this))
{
    setObjectName(u"PanelBar"_s);
    // The height is 24 pixels at 96 dpi and grows with the screen: at 144 dpi, 24 * 144 / 96 gives
    // 36.
    setFixedHeight(24 * logicalDpiY() / 96);
    setAutoFillBackground(true);
    QPalette colours = palette();
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode 0 and 1 stand for the top and bottom of the painted shape, so the gradient
    // needs no new end points when the size changes.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, colours.color(QPalette::Base));
    gradient.setColorAt(1, colours.color(QPalette::Button));
    colours.setBrush(QPalette::Window, gradient);
    setPalette(colours);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_leftPanel->setObjectName(u"PanelLeft"_s);
    m_filterPanel->setObjectName(u"PanelFilter"_s);
    m_fastSearchPanel->setObjectName(u"PanelFastSearch"_s);
    layout->addWidget(m_leftPanel);
    layout->addWidget(m_filterPanel);
    layout->addStretch(1);
    layout->addWidget(m_fastSearchPanel);

    auto *filterLayout = new QHBoxLayout(m_filterPanel);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(m_filterToolBar);
    m_filterToolBar->setObjectName(u"FilterToolBar"_s);
    m_filterToolBar->SetToolbarStyleType(tstSmall);
    m_filterButton = m_filterToolBar->AddButton(ebtButton);
    m_filterButton->setObjectName(u"FilterButton"_s);
    m_filterButton->setCheckable(true);
    SetPropertiesTranslated(m_filterButton, { u"toolTip"_s }, { u"!!Anzeigefilter"_s });
    QImage picture;
    GetNamedPng(u"ImgFilter"_s, picture);
    m_filterButton->SetGlyph(picture);
    QFont font = m_filterButton->font();
    font.setBold(true);
    m_filterButton->setFont(font);
    QPalette red = m_filterButton->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    m_filterButton->setPalette(red);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { Q_EMIT FilterClicked(); });
    hide();
}

void TZubFilterBar::Apply(const TFilterBarVisibility &visibility)
{
    m_fastSearchPanel->setVisible(visibility.FastSearch);
    m_leftPanel->setVisible(visibility.LeftPanel);
    m_filterPanel->setVisible(visibility.FilterButton);
    // The bar comes last, so that its panels are already in their final state when it appears.
    setVisible(visibility.Bar);
}

void TZubFilterBar::UpdateFilterButton(bool itemsSet, bool typesConfigured)
{
    // Both must hold: items without configured types leave the button as a bare icon, not pressed.
    const bool active = itemsSet && typesConfigured;
    m_filterButton->setText(active ? TranslateW(u"!!Aktiv"_s) : QString());
    m_filterButton->setToolButtonStyle(
        active ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // A click has already toggled the checkable button by itself, so the true state is set here in
    // both directions. setChecked does not emit clicked, so no FilterClicked follows from it.
    m_filterButton->setChecked(active);
}

#include "moc_zub_filter_bar.cpp"
