#include "ui/widgets/zub_input_dialogs.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_title.h"

#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Hands the edit's key presses to the dialog's event.
class TKeyFilter : public QObject
{
public:
    TKeyFilter(QObject *parent, TElInputDialog::TKeyPressEvent event, QObject *sender)
        : QObject(parent)
        , m_event(std::move(event))
        , m_sender(sender)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_event) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty()) {
                QChar ch = key->text().at(0);
                m_event(m_sender, ch);
                if (ch.isNull())
                    return true; // swallowed
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TElInputDialog::TKeyPressEvent m_event;
    QObject *m_sender;
};

} // namespace

QString &InputBoxOkCaption()
{
    static QString caption = u"OK"_s;
    return caption;
}

QString &InputBoxCancelCaption()
{
    static QString caption = u"Abbrechen"_s;
    return caption;
}

// --- TElInputDialog ------------------------------------------------------------------------------

TElInputDialog::TElInputDialog(QObject *parent)
    : QObject(parent)
    , m_font(QApplication::font())
{
}

void TElInputDialog::SetFont(const QFont &font)
{
    m_font = font;
    m_parentFont = false;
}

void TElInputDialog::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont) {
        auto *form = qobject_cast<QWidget *>(parent());
        m_font = form != nullptr ? form->window()->font() : QApplication::font();
    }
}

bool TElInputDialog::Execute()
{
    if (IsNonInteractive())
        return false;
    QDialog form(QApplication::activeWindow());
    m_form = &form;
    form.setFont(m_font);
    form.setWindowTitle(Caption);
    form.setWindowFlags(form.windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Dialog units of the font.
    const QFontMetrics metrics(m_font);
    const auto hu = [&](int n) { return n * metrics.averageCharWidth() / 4; };
    const auto vu = [&](int n) { return n * metrics.height() / 8; };

    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(hu(8), vu(4), hu(8), vu(4));
    layout->setSpacing(vu(4));

    auto *label = new QLabel(&form);
    label->setObjectName(u"Prompt"_s);
    label->setTextFormat(IsHTML ? Qt::RichText : Qt::PlainText);
    label->setWordWrap(false);
    label->setText(Prompt);
    layout->addWidget(label);

    auto *edit = new QLineEdit(&form);
    edit->setObjectName(u"Edit"_s);
    edit->setMaxLength(255);
    if (!PasswordChar.isNull())
        edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(std::max(hu(164), label->sizeHint().width()));
    edit->setText(Value);
    edit->selectAll();
    layout->addWidget(edit);
    if (OnEditorKeyPress)
        edit->installEventFilter(new TKeyFilter(edit, OnEditorKeyPress, this));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(hu(4));
    buttons->addStretch(1);
    auto *ok = new QPushButton(InputBoxOkCaption(), &form);
    ok->setObjectName(u"OKButton"_s);
    auto *cancel = new QPushButton(InputBoxCancelCaption(), &form);
    cancel->setObjectName(u"CancelButton"_s);
    for (QPushButton *button : { ok, cancel }) {
        button->setFixedSize(hu(50), vu(16));
        buttons->addWidget(button);
    }
    ok->setDefault(true);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    form.setMinimumWidth(std::max(hu(180), hu(16) + label->sizeHint().width()));

    const auto validate = [this, edit, ok] {
        if (!OnValidateInput)
            return;
        QString value = edit->text();
        bool canAccept = true;
        OnValidateInput(this, value, canAccept);
        if (value != edit->text()) {
            const int caret = edit->cursorPosition();
            edit->setText(value);
            edit->setCursorPosition(std::min(caret, int(value.size())));
        }
        ok->setEnabled(canAccept);
    };
    connect(edit, &QLineEdit::textChanged, &form, validate);
    validate();

    edit->setFocus();
    const bool confirmed = form.exec() == QDialog::Accepted;
    if (confirmed)
        Value = edit->text();
    m_form = nullptr;
    return confirmed;
}

bool InputBox(const QString &caption, const QString &prompt, QString &value, bool promptIsHtml)
{
    InputBoxOkCaption() = TranslateW(u"!!OK"_s);
    InputBoxCancelCaption() = TranslateW(u"!!Abbrechen"_s);
    TElInputDialog dialog;
    dialog.Caption = caption;
    dialog.SetFont(QApplication::font("QMessageBox"));
    dialog.Prompt = prompt;
    dialog.Value = value;
    dialog.IsHTML = promptIsHtml;
    if (!dialog.Execute())
        return false;
    value = dialog.Value;
    return true;
}

// --- TInputDialog --------------------------------------------------------------------------------

TInputDialog::TInputDialog(QWidget *owner)
    : TQKForm(owner)
{
    setObjectName(u"InputDialog"_s);
    SetScaled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QKTitle = new TQKTitle(this);
    QKTitle->setObjectName(u"QKTitle"_s);
    QKTitle->SetAlign(TQKTitle::alTop);
    QKTitle->SetTitleStyle(tsFlat);
    QKTitle->SetCaption(u"..."_s);
    QKTitle->setFixedHeight(ScaleValue(50));
    layout->addWidget(QKTitle);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"ElPanel1"_s);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(ScaleValue(8), ScaleValue(8), ScaleValue(8), ScaleValue(8));
    edtValue = new QLineEdit(panel);
    edtValue->setObjectName(u"edtValue"_s);
    panelLayout->addWidget(edtValue);
    panelLayout->addStretch(1);
    layout->addWidget(panel, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { ButtonPanelClickOk(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    connect(edtValue, &QLineEdit::textEdited, this, [this] { ApplyCharCase(); });

    resize(ScaleValue(458), ScaleValue(130));
    // FormCreate: tab order by position, translation.
    SetTabOrderByPosition(this);
    TranslateComponent(this);
}

void TInputDialog::SetCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    ApplyCharCase();
}

void TInputDialog::ApplyCharCase()
{
    if (m_charCase == ecNormal)
        return;
    const QString text = edtValue->text();
    const QString cased = m_charCase == ecUpperCase ? text.toUpper() : text.toLower();
    if (cased != text) {
        const int caret = edtValue->cursorPosition();
        edtValue->setText(cased);
        edtValue->setCursorPosition(caret);
    }
}

void TInputDialog::ButtonPanelClickOk()
{
    bool accept = true;
    if (m_validation)
        m_validation(this, edtValue->text(), accept);
    if (accept)
        done(mrOk);
}

void TInputDialog::FormShow()
{
    const QString caption = QKTitle->Caption();
    // Start from the laid-out size, so the changes below are exact.
    layout()->activate();
    const int start = std::max(height(), minimumSizeHint().height());
    resize(width(), start);
    if (caption.isEmpty()) {
        const int titleHeight = QKTitle->height();
        QKTitle->hide();
        layout()->activate();
        resize(width(), start - titleHeight);
    } else {
        const int lines = int(caption.count(u"\r\n"_s)) + 1;
        if (lines > 1) {
            const int grow = (lines - 1) * (QFontInfo(QKTitle->font()).pointSize() + 4);
            QKTitle->setFixedHeight(QKTitle->height() + grow);
            layout()->activate();
            resize(width(), start + grow);
        }
    }
    edtValue->selectAll();
}

void TInputDialog::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
    TQKForm::showEvent(event);
}

bool ShowInputDialog(const QString &caption, const QString &titleText, QString &value,
    TEditCharCase charCase, TInputValidation validation)
{
    if (IsNonInteractive())
        return false;
    TInputDialog form(QApplication::activeWindow());
    form.setWindowTitle(caption);
    form.QKTitle->SetCaption(titleText);
    form.edtValue->setText(value);
    form.SetValidation(std::move(validation));
    form.SetCharCase(charCase);
    if (form.ShowModal() != mrOk)
        return false;
    value = form.edtValue->text();
    return true;
}

bool AskText(
    const QString &caption, const QString &titleText, const QString &defaultValue, QString &result)
{
    QString value = defaultValue;
    if (!ShowInputDialog(caption, titleText, value))
        return false;
    result = value;
    return true;
}

#include "moc_zub_input_dialogs.cpp"
