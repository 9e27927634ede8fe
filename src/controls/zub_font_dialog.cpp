/*
 * Runs Qt's font dialog modally, set up from Options, and passes the chosen font through
 * FontFromChosen and then LimitSize before storing it in Font. Font is written on Apply while the
 * dialog is open and again on acceptance. The dialog lives on the stack of Execute, so m_dialog
 * points to it only during the run.
 */
#include "controls/zub_font_dialog.h"

#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/zub_interaction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TQKCommonDialog::TQKCommonDialog(QObject *parent)
    : QObject(parent)
{
}

void TQKCommonDialog::PlaceDialog(QWidget *dialog, const QWidget *owner)
{
    if (!owner)
        return;
    const QRect area = owner->frameGeometry();
    const QSize size = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
    // A third of the height difference goes above the dialog: owner top 100 and height 900, dialog
    // height 300, gives 100 + 600 / 3 = 300.
    QPoint position(area.left() + (area.width() - size.width()) / 2,
        area.top() + (area.height() - size.height()) / 3);
    // Kept on the owner's screen.
    if (const QScreen *screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A dialog wider than the screen starts at its left edge.
        position.setX(std::clamp(position.x(), available.left(),
            std::max(available.left(), available.right() - size.width())));
        position.setY(std::clamp(position.y(), available.top(),
            std::max(available.top(), available.bottom() - size.height())));
    }
    dialog->move(position);
}

QFont FontFromChosen(const QFont &chosen)
{
    QFont font = chosen;
    // Demi-bold (600) becomes bold (700), light (300) becomes normal (400).
    font.setWeight(chosen.weight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    return font;
}

TQKFontDialog::TQKFontDialog(QObject *parent)
    : TQKCommonDialog(parent)
{
}

QFont TQKFontDialog::LimitSize(const QFont &font) const
{
    // A font sized in pixels reports a point size of -1 and is left as it is.
    if (!(Options & fdLimitSize) || font.pointSize() <= 0)
        return font;
    QFont limited = font;
    int size = font.pointSize();
    if (MinFontSize > 0)
        size = std::max(size, MinFontSize);
    // Applied after the minimum, so the maximum wins when the limits cross.
    if (MaxFontSize > 0)
        size = std::min(size, MaxFontSize);
    limited.setPointSize(size);
    return limited;
}

bool TQKFontDialog::Execute()
{
    // Asked for before the check for a user, so a main window that is not set is reported in
    // either case.
    QWidget *owner = GetMainApplicationHandle();
    if (IsNonInteractive())
        return false;
    QFontDialog dialog(owner);
    // The steps below look for child widgets of the dialog, which a native dialog would not offer.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::MonospacedFonts, bool(Options & fdFixedPitchOnly));
    dialog.setOption(QFontDialog::ScalableFonts, bool(Options & fdScalableOnly));
    dialog.setCurrentFont(Font);
    if (!(Options & fdEffects)) {
        // The group with the strike-out and underline boxes.
        for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
            if (group->findChild<QCheckBox *>())
                group->hide();
        }
    }
    if (Options & fdApplyButton) {
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
            QPushButton *apply = buttons->addButton(QDialogButtonBox::Apply);
            connect(apply, &QPushButton::clicked, this, [this, &dialog] {
                Font = LimitSize(FontFromChosen(dialog.currentFont()));
                Q_EMIT Apply();
            });
        }
    }
    PlaceDialog(&dialog, owner);
    // Set before Shown and cleared before Closed, so a handler of Shown can reach the dialog
    // through Dialog().
    m_dialog = &dialog;
    Q_EMIT Shown();
    const int result = RunSystemDialog([&dialog] { return dialog.exec(); });
    m_dialog = nullptr;
    Q_EMIT Closed();
    // After a cancel Font keeps what the last Apply stored, or its old value if there was none.
    if (result != QDialog::Accepted)
        return false;
    Font = LimitSize(FontFromChosen(dialog.selectedFont()));
    return true;
}

#include "moc_zub_font_dialog.cpp"
