/*
 * Asks the user for a folder and builds an edit with a button that takes the answer. A replaceable
 * function held in one shared place comes before the dialog, so the choice can be answered without
 * a window.
 */
#include "update/widgets/zub_update_folder_choice.h"

#include "ui/widgets/zub_file_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace
{

// Created on first use and shared by the setter and the chooser.
TUpdateFolderChoice &Choice()
{
    static TUpdateFolderChoice choice;
    return choice;
}

} // namespace

void SetUpdateFolderChoice(TUpdateFolderChoice choice)
{
    Choice() = std::move(choice);
}

bool ChooseUpdateFolder(QWidget *owner, const QString &title, const QString &start, QString &chosen)
{
    if (Choice())
        return Choice()(title, start, chosen);
    if (IsNonInteractive())
        return false;
    const QString folder = RunSystemDialog([&] {
        return QFileDialog::getExistingDirectory(
            owner, title, start.isEmpty() ? QDir::currentPath() : start, QFileDialog::ShowDirsOnly);
    });
    // Qt returns an empty string on cancel; chosen then keeps its old value.
    if (folder.isEmpty())
        return false;
    chosen = QDir::toNativeSeparators(folder);
    return true;
}

QWidget *CreateFolderEdit(
    QWidget *parent, const QString &title, QLineEdit *&edit, QToolButton *&button)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(box);
    button = new QToolButton(box);
    button->setText(u"..."_s);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    QLineEdit *target = edit;
    // target copies the pointer because edit refers to the caller's variable, which may be gone at
    // the click.
    QObject::connect(button, &QToolButton::clicked, box, [box, target, title] {
        QString chosen;
        if (ChooseUpdateFolder(box, TranslateW(title), target->text(), chosen)) {
            target->setText(chosen);
            // setText does not emit editingFinished, so it is emitted by hand below for listeners
            // that wait for the end of an edit.
            target->setFocus();
            Q_EMIT target->editingFinished();
        }
    });
    return box;
}
