/*
 * Runs a text search over the schematics structure and puts the hits into a result grid. The text
 * comes from EditBenenn and the starting place from m_scopePosition; DoSearch hands both to the
 * engine, which reports hits through OnFound. Two positions describe the scope: m_scopeRoot bounds
 * what the picker offers, and m_scopePosition is the place chosen below it. The grid needs a
 * connected database that offers schematics, so its setup is tried on a database change and again
 * by DoSearch.
 */
#include "schematics/widgets/zub_edocu_search_form.h"

#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics/zub_edocu_search.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/zub_base_search.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_edit_control.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// SetSearchValue compares against this name to send a value to EditBenenn instead of one of the
// field editors.
const QString TFormStdSearchEDocu::SearchTextField = u"ESTRUCT$$EDocuField$$"_s;

TFormStdSearchEDocu::TFormStdSearchEDocu(QWidget *owner)
    : TZubSuchFormWithResultGrid(owner)
    , m_engine(std::make_unique<TZubEDocuSearch>())
{
    setObjectName(u"FormStdSearchEDocu"_s);
    m_scopeRoot.SetRoot();
    m_scopePosition.SetRoot();
    QWidget *main = MainPanel();
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, main);
    mainLayout->addWidget(splitter);

    auto *top = new QWidget(splitter);
    auto *grid = new QGridLayout(top);
    lblHint = new QLabel(u"..."_s, top);
    LabelBenenn = Translated(new QLabel(top), u"!!Suche nach"_s);
    EditBenenn = new QLineEdit(top);
    EditBenenn->setObjectName(u"EditBenenn"_s);
    LabelSucheIn = Translated(new QLabel(top), u"!!Suche in"_s);
    ComboSucheIn = new TQKButtonEdit(top);
    ComboSucheIn->setObjectName(u"ComboSucheIn"_s);
    ComboSucheIn->setReadOnly(true);
    ComboSucheIn->SetButtonCaption(u"..."_s);
    ComboSucheIn->SetButtonVisible(true);
    OKBtn = Translated(new QPushButton(top), u"!!Suche starten"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    Btn_Clear = Translated(new QPushButton(top), u"!!Suchfelder leeren"_s);
    Btn_Clear->setObjectName(u"Btn_Clear"_s);
    grid->addWidget(lblHint, 0, 0, 1, 2);
    grid->addWidget(LabelBenenn, 1, 0);
    grid->addWidget(EditBenenn, 1, 1);
    grid->addWidget(LabelSucheIn, 2, 0);
    grid->addWidget(ComboSucheIn, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(Btn_Clear);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    auto *results = new QWidget(splitter);
    CreateResultGrid(results, OKBtn, false);

    // the mouse-event timer of the search pages; this search does not start it
    TimerMouseEvent = new QTimer(this);
    TimerMouseEvent->setInterval(300);

    connect(OKBtn, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(Btn_Clear, &QPushButton::clicked, this, [this] { ClearSearchFields(); });
    connect(EditBenenn, &QLineEdit::returnPressed, this, [this] { StartSearch(); });
    connect(EditBenenn, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(ComboSucheIn, &TQKButtonEdit::ButtonClicked, this, [this] { ChooseScope(); });

    // The page owns the engine, so the captured pointer stays valid as long as the callback does.
    // The path comes second from the engine but goes last into the grid row.
    m_engine->OnFound = [this](TZubEDocuSearch &, const TEDocuSearchResultRecord &record,
                            const QString &path, const QString &name,
                            const QString &description, const QString &properties) {
        AddSchematicResult(record, name, description, properties, path);
    };
    // Must stay last: it sets up the grid, writes the scope text and switches OKBtn, so all of
    // them have to exist.
    DatabaseStateChanged();
}

// Defined here because the header only forward-declares TZubEDocuSearch, and the unique_ptr needs
// the complete type to delete it.
TFormStdSearchEDocu::~TFormStdSearchEDocu() = default;

void TFormStdSearchEDocu::SetupGrid()
{
    // Stays false on the early return below, which makes DoSearch try the setup again.
    m_gridReady = false;
    TZubConfig *config = SafeConfig();
    if (!DatabaseConnected() || !config || !EDocuAvailable(*config) || !ResultGrid())
        return;
    ResultGrid()->SetConfig(config);
    ResultGrid()->SetDatabase(SafeDbs());
    ResultGrid()->Setup(nullptr, true, false, true,
        { { u"!!Nummer"_s, 10 }, { u"!!Bezeichnung"_s, 20 }, { u"!!Eigenschaften"_s, 40 },
            { u"!!Schaltplan"_s, 20 } });
    m_gridReady = true;
}

void TFormStdSearchEDocu::DatabaseStateChanged()
{
    // Without a configuration the former m_wordsInContext is kept.
    if (TZubConfig *config = SafeConfig())
        m_wordsInContext
            = config->ReadBool(u"DATABASE\\Suche\\WordsInContext"_s, false);
    SetupGrid();
    ShowScopeText();
    UpdateButtons();
}

void TFormStdSearchEDocu::ShowScopeText()
{
    TZubDbsBase *database = SafeDbs();
    if (database && DatabaseConnected())
        ComboSucheIn->setText(m_scopePosition.GetTitle(*database, DatabaseLanguage()));
    else
        ComboSucheIn->clear();
}

// Moves both the bound and the chosen place, so an earlier choice below another root is dropped.
// With enabled false the user can't change the place.
void TFormStdSearchEDocu::SetScope(const TEDocuPosition &position, bool enabled)
{
    m_scopeRoot.Assign(position);
    m_scopePosition.Assign(position);
    LabelSucheIn->setEnabled(enabled);
    ComboSucheIn->setEnabled(enabled);
    ShowScopeText();
}

// Leaves m_scopeRoot alone, so the picker still offers everything below the root after a narrower
// choice.
void TFormStdSearchEDocu::SetScopePosition(const TEDocuPosition &position)
{
    m_scopePosition.Assign(position);
    ShowScopeText();
}

void TFormStdSearchEDocu::ChooseScope()
{
    TEDocuPosition chosen;
    if (SelectEDocuPosition(&m_scopePosition, chosen, this, &m_scopeRoot))
        SetScopePosition(chosen);
}

void TFormStdSearchEDocu::ClearSearchFields()
{
    EditBenenn->clear();
    ClearFields();
    if (OnFieldsCleared)
        OnFieldsCleared(this);
}

// Clears the other fields first, so at most one holds a value afterwards. An unknown name returns
// false and leaves them cleared.
bool TFormStdSearchEDocu::SetSearchValue(const QString &value, const QString &fieldName)
{
    ClearSearchFields();
    if (fieldName == SearchTextField) {
        EditBenenn->setText(value);
        return true;
    }
    for (const TSearchEditor &editor : Editors()) {
        if (editor.FieldName == fieldName && editor.Editor) {
            editor.Editor->SetValue(value);
            return true;
        }
    }
    return false;
}

bool TFormStdSearchEDocu::SetSearchValueAndRun(
    bool jump, const QString &value, const QString &fieldName)
{
    const bool known = SetSearchValue(value, fieldName);
    // A click on a disabled button does nothing, so a blank search text starts no search here.
    // Setting the text has already run UpdateButtons through textChanged.
    OKBtn->click();
    if (jump) {
        JumpToFirst = true;
        JumpToFirstHit();
    }
    return known;
}

void TFormStdSearchEDocu::GetSearchText(QString &text, QString &fieldName)
{
    text = EditBenenn->text();
    fieldName = SearchTextField;
}

bool TFormStdSearchEDocu::KnowsField(const QString &name)
{
    return name == SearchTextField || TZubSuchFormWithResultGrid::KnowsField(name);
}

bool TFormStdSearchEDocu::IsCancelled()
{
    return m_engine->Cancelled;
}

void TFormStdSearchEDocu::StopSearch()
{
    // Only raises the flag that the engine shares with IsCancelled; it does not wait for the
    // search to end.
    m_engine->Cancelled = true;
}

void TFormStdSearchEDocu::UpdateButtons()
{
    // A running search keeps the button enabled even if the text is emptied meanwhile. Otherwise
    // blanks don't count as text: "  " leaves it disabled.
    OKBtn->setEnabled(m_busy || (DatabaseConnected() && !EditBenenn->text().trimmed().isEmpty()));
}

void TFormStdSearchEDocu::DoSearch()
{
    TZubDbsBase *database = SafeDbs();
    TZubConfig *config = SafeConfig();
    if (!database || !config || !DatabaseConnected())
        return;
    if (!m_gridReady)
        SetupGrid();
    m_engine->SetDatabase(database);
    // Scope, language and wildcard settings are handed over anew for each search, so changes made
    // since the last one take effect.
    m_engine->SetRoot(m_scopePosition, DatabaseLanguage());
    m_engine->WildcardFlags = GetWildcardSettings(*config);
    m_busy = true;
    // Resets m_busy on leaving the scope, also when Search throws; otherwise UpdateButtons would
    // keep OKBtn enabled for good.
    struct TBusyEnd {
        bool &busy;
        ~TBusyEnd() { busy = false; }
    } busyEnd { m_busy };
    m_engine->Search(EditBenenn->text());
    FireCountChanged();
}

#include "moc_zub_edocu_search_form.cpp"
