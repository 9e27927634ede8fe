/*
 * Lets the user pick a printer from a list grouped by kind and keeps the settings edited for a
 * local printer in a temporary setup file. Each list item carries a key of the form KIND:name, and
 * selecting, refilling and drawing the list all work from that key. Select may copy an existing
 * setup file into the temporary one, Configure writes edited settings there, and GetSelection
 * hands its path out only when it belongs to the chosen printer. The dialog wraps the panel,
 * limited to local printers, and on OK writes the choice into the file given to LoadFile.
 */
#include "print/widgets/zub_select_printer.h"

#include "foundation/core/zub_exception.h"
#include "print/widgets/zub_print_dialog.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_setup_file.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

constexpr int ItemRole = Qt::UserRole + 1;

// The order must match the TKind values, since KindIndex and KindCode convert by position.
// KindCaption keeps its own list in the same order.
const QStringList &Codes()
{
    static const QStringList codes { u"COMMON"_s, u"SYSTEM"_s, u"USER"_s, u"LOCAL"_s };
    return codes;
}

QString KindCaption(int index)
{
    static const QStringList captions { u"!!Allgemein"_s, u"!!System"_s,
        u"!!Konfigurierte Drucker"_s, u"!!Lokale Drucker"_s };
    return index >= 0 && index < captions.size() ? TranslateW(captions[index]) : QString();
}

struct TFixedEntry {
    int Kind;
    QString Name;
    QString Caption;
};

// Entries that do not depend on the installed printers. Their Kind is the bit number tested
// against m_kinds in Fill.
const QList<TFixedEntry> &FixedEntries()
{
    static const QList<TFixedEntry> entries { { 0, u"PREVIEW"_s, u"!!Druckvorschau"_s },
        { 1, u"PDF"_s, u"!!PDF"_s } };
    return entries;
}

// Items whose kind differs from the item before carry a header band with
// the kind's caption.
class TPrinterItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int line = option.fontMetrics.height() + 4;
        // The first row of a kind is two lines high to make room for the header band. With a font
        // height of 16 a line is 20, so such a row is 40 high. paint must use the same line
        // height.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
            StartsKind(index) ? 2 * line : line);
    }

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int line = option.fontMetrics.height() + 4;
        QRect rect = option.rect;
        if (StartsKind(index)) {
            const QRect band(rect.left(), rect.top(), rect.width(), line);
            painter->fillRect(band, option.palette.button());
            painter->setPen(option.palette.buttonText().color());
            painter->drawText(band.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                KindCaption(TFormPanelSelectPrinter::KindIndex(Kind(index))));
            // QRect::bottom is the last row inside the rectangle, hence the 1: a band from 0 with
            // height 20 ends at 19 and the item itself starts at 20.
            rect.setTop(band.bottom() + 1);
        }
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        painter->drawText(rect.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            index.data(Qt::DisplayRole).toString());
    }

private:
    static QString Kind(const QModelIndex &index)
    {
        return index.data(ItemRole).toString().section(u':', 0, 0);
    }
    static bool StartsKind(const QModelIndex &index)
    {
        // Looks only at the row above, so the items of a kind must stand together, which Fill
        // ensures by adding them kind by kind. Otherwise a header would appear more than once.
        return index.row() == 0
            || Kind(index) != Kind(index.sibling(index.row() - 1, index.column()));
    }
};

} // namespace

// --- the panel -------------------------------------------------------------------------

TFormPanelSelectPrinter::TFormPanelSelectPrinter(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"FormPanelSelectPrinter"_s);
    QTemporaryFile temp(QDir::tempPath() + u"/zubprinterXXXXXX.prs"_s);
    // Only the unique name is wanted here. The file has to outlast this local object, so the
    // destructor of the panel removes it. If it cannot be created, m_tempSetupFile stays empty.
    temp.setAutoRemove(false);
    if (temp.open())
        m_tempSetupFile = temp.fileName();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(m_panelMain);
    auto *row = new QHBoxLayout(m_panelMain);
    m_combo = new QComboBox(m_panelMain);
    m_combo->setObjectName(u"ComboPrinter"_s);
    m_combo->setItemDelegate(new TPrinterItemDelegate(m_combo));
    m_configure = Translated(new QPushButton(m_panelMain), u"!!Drucker einrichten..."_s);
    m_configure->setObjectName(u"ButtonConfigure"_s);
    row->addWidget(m_combo, 1);
    row->addWidget(m_configure);
    // Must be filled before Fill runs, which reads the list. A later change to LocalPrinters or
    // UserPrinters shows only after another refill, for example through SetKinds.
    LocalPrinters = GetInstalledPrinters();
    connect(m_combo, &QComboBox::currentIndexChanged, this,
        &TFormPanelSelectPrinter::UpdateConfigureButton);
    connect(m_configure, &QPushButton::clicked, this, &TFormPanelSelectPrinter::Configure);
    Fill();
}

TFormPanelSelectPrinter::~TFormPanelSelectPrinter()
{
    if (!m_tempSetupFile.isEmpty())
        QFile::remove(m_tempSetupFile);
}

int TFormPanelSelectPrinter::KindIndex(const QString &code)
{
    const qsizetype index = Codes().indexOf(code);
    return index < 0 ? 4 : int(index);
}

QString TFormPanelSelectPrinter::KindCode(int index)
{
    return index >= 0 && index < Codes().size() ? Codes()[index] : QString();
}

void TFormPanelSelectPrinter::SetKinds(int kinds)
{
    m_kinds = kinds;
    Fill();
}

// Moves only the inner widget; this object keeps the logic and its pointers. The target then owns
// the combo box and the button, so it must live as long as the panel is used.
void TFormPanelSelectPrinter::EmbedInto(QWidget *parent)
{
    QWidget *target = parent ? parent : this;
    if (!target->layout())
        new QVBoxLayout(target);
    m_panelMain->setParent(target);
    target->layout()->addWidget(m_panelMain);
    // setParent hides a widget, so it has to be shown again.
    m_panelMain->show();
}

QString TFormPanelSelectPrinter::SelectedItem() const
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData(ItemRole).toString();
}

void TFormPanelSelectPrinter::Fill()
{
    // The key is read before the list is cleared, so the selection survives a refill if its item
    // is still there. Otherwise the first item is chosen, or none in an empty list.
    const QString remembered = SelectedItem();
    // Keeps the combo box from reporting each intermediate index while it is rebuilt. The button
    // is therefore updated by hand at the end.
    m_combo->blockSignals(true);
    m_combo->clear();
    const auto add = [&](int kind, const QString &name, const QString &shown) {
        m_combo->addItem(shown);
        m_combo->setItemData(m_combo->count() - 1, KindCode(kind) + u':' + name, ItemRole);
    };
    for (const TFixedEntry &entry : FixedEntries())
        if (m_kinds & (1 << entry.Kind))
            add(entry.Kind, entry.Name, TranslateW(entry.Caption));
    if (m_kinds & (1 << KindUser))
        for (const QString &name : std::as_const(UserPrinters))
            add(KindUser, name, name);
    if (m_kinds & (1 << KindLocal))
        for (const QString &name : std::as_const(LocalPrinters))
            add(KindLocal, name, name);
    const int index = m_combo->findData(remembered, ItemRole, Qt::MatchExactly);
    m_combo->setCurrentIndex(index >= 0 ? index : (m_combo->count() > 0 ? 0 : -1));
    m_combo->blockSignals(false);
    UpdateConfigureButton();
}

// Searches twice, ignoring case: first for the full key, then for the name under whatever kind.
// Asking for PDF as a local printer thus finds SYSTEM:PDF when there is no LOCAL:PDF. Without a
// match the current item stays.
bool TFormPanelSelectPrinter::Select(int kindIndex, const QString &name, const QString &setupFile)
{
    const QString wanted = KindCode(kindIndex) + u':' + name;
    int found = -1;
    for (int i = 0; i < m_combo->count() && found < 0; ++i)
        if (m_combo->itemData(i, ItemRole).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            found = i;
    for (int i = 0; i < m_combo->count() && found < 0; ++i)
        if (m_combo->itemData(i, ItemRole).toString().section(u':', 1).compare(
                name, Qt::CaseInsensitive)
            == 0)
            found = i;
    if (found >= 0)
        m_combo->setCurrentIndex(found);
    // Settings are taken over only from a setup file that names the wanted printer; otherwise the
    // temporary file keeps what it had.
    if (kindIndex == KindLocal && !setupFile.isEmpty() && QFile::exists(setupFile)
        && !m_tempSetupFile.isEmpty()) {
        QString printer;
        std::optional<TPrinterSettings> settings;
        if (ReadSetupFile(setupFile, printer, settings)
            && printer.compare(name, Qt::CaseInsensitive) == 0) {
            // QFile::copy does not overwrite an existing file, so the old one must go first.
            QFile::remove(m_tempSetupFile);
            QFile::copy(setupFile, m_tempSetupFile);
        }
    }
    UpdateConfigureButton();
    return found >= 0;
}

bool TFormPanelSelectPrinter::GetSelection(int &kindIndex, QString &name, QString &setupFile) const
{
    const QString item = SelectedItem();
    if (item.isEmpty())
        return false;
    kindIndex = KindIndex(item.section(u':', 0, 0));
    // Takes everything after the first colon, so a name that contains colons stays whole:
    // LOCAL:a:b gives a:b.
    name = item.section(u':', 1);
    setupFile.clear();
    QString printer;
    std::optional<TPrinterSettings> settings;
    // The temporary file may still hold settings for a printer chosen earlier. Comparing the names
    // keeps them from being applied to another one; setupFile then stays empty.
    if (kindIndex == KindLocal && ReadSetupFile(m_tempSetupFile, printer, settings)
        && printer == name)
        setupFile = m_tempSetupFile;
    return true;
}

void TFormPanelSelectPrinter::UpdateConfigureButton()
{
    // Without a selection the code is empty, KindIndex gives 4 and the button is hidden.
    m_configure->setVisible(KindIndex(SelectedItem().section(u':', 0, 0)) == KindLocal);
}

void TFormPanelSelectPrinter::Configure()
{
    int kind = 0;
    QString name;
    QString file;
    if (!GetSelection(kind, name, file) || kind != KindLocal)
        return;
    QString printer;
    std::optional<TPrinterSettings> settings;
    // Earlier edits are reused only if they were made for this printer. Otherwise the backend's
    // defaults are taken, and failing these an empty set with just the name, so there is something
    // to edit in any case.
    if (!ReadSetupFile(m_tempSetupFile, printer, settings) || printer != name
        || !DevModeMatchesPrinter(name, settings)) {
        settings = PrinterBackend() ? PrinterBackend()->DefaultSettings(name) : std::nullopt;
        if (!settings) {
            settings = TPrinterSettings();
            settings->PrinterName = name;
        }
    }
    // Cancelling leaves the temporary file as it was.
    if (!EditDevMode(this, name, *settings))
        return;
    try {
        WriteSetupFile(name, settings, m_tempSetupFile);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

// --- the setup file dialog -------------------------------------------------------------

TFormQKPrinterSetupFileDlg::TFormQKPrinterSetupFileDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FormQKPrinterSetupFileDlg"_s);
    SetCaptionTranslated(this, u"!!Drucker auswählen"_s);
    auto *layout = new QVBoxLayout(this);
    auto *placeholder = new QWidget(this);
    layout->addWidget(placeholder);
    m_panel = new TFormPanelSelectPrinter(this);
    // The panel's content moves to the placeholder, so the emptied panel itself must not show on
    // the dialog.
    m_panel->hide();
    m_panel->EmbedInto(placeholder);
    m_panel->SetKinds(1 << TFormPanelSelectPrinter::KindLocal);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        SaveFile();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Falls back to the default printer, without settings, when the file is missing, cannot be read or
// names a printer that is not installed. The file name is kept either way, because SaveFile writes
// to it.
void TFormQKPrinterSetupFileDlg::LoadFile(const QString &fileName)
{
    m_fileName = fileName;
    QString printer;
    std::optional<TPrinterSettings> settings;
    if (QFile::exists(fileName) && ReadSetupFile(fileName, printer, settings)
        && IsPrinterInstalled(printer))
        m_panel->Select(TFormPanelSelectPrinter::KindLocal, printer, fileName);
    else
        m_panel->Select(TFormPanelSelectPrinter::KindLocal, GetDefaultPrinterName(), QString());
}

void TFormQKPrinterSetupFileDlg::SaveFile()
{
    int kind = 0;
    QString name;
    QString setupFile;
    if (!m_panel->GetSelection(kind, name, setupFile) || m_fileName.isEmpty())
        return;
    try {
        if (!setupFile.isEmpty()) {
            QString unused;
            std::optional<TPrinterSettings> settings;
            ReadSetupFile(setupFile, unused, settings);
            WriteSetupFile(name, settings, m_fileName);
        } else {
            // No settings were stored for this printer, so only its name is written.
            WriteSetupFile(name, std::nullopt, m_fileName);
        }
    } catch (const QKException &e) {
        ShowException(e);
    }
}

int TFormQKPrinterSetupFileDlg::EditPrinterSetupFile(const QString &fileName)
{
    // Nobody could close a modal dialog in a non-interactive run, so it counts as cancelled before
    // a window is made.
    if (IsNonInteractive())
        return QDialog::Rejected;
    TFormQKPrinterSetupFileDlg dialog(GetMainForm());
    dialog.LoadFile(fileName);
    return dialog.exec();
}
