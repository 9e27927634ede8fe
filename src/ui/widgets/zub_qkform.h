#pragma once

// TQKForm: the base of every dialog of the program. It gives the dialog font,
// scaling of 96-dpi sizes, the list of open modal forms with a focus repair
// that keeps the user in the top one, context help on F1, and minimizing the
// whole application from a modal dialog.

#include <QDialog>
#include <QString>

#include <functional>

class QMenu;
class QMenuBar;

class TQKForm : public QDialog
{
    Q_OBJECT

public:
    explicit TQKForm(QWidget *owner = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TQKForm() override;

    // Runs the form modally; it is on the modal form list meanwhile. When the
    // user minimized the application from it, the application is restored.
    int ShowModal();
    int exec() override;

    // The caption without a leading "DEBUG - ".
    QString GetCaption() const;
    virtual void SetCaption(const QString &caption);

    // Whether the form is shown modally right now.
    bool IsModal() const { return m_inModalLoop; }

    // pixels × the form's dots per inch ÷ 96, rounded.
    int ScaleValue(int pixels) const;
    // Scales a sizeable form's size once.
    void ScaleSizeOnce();
    bool SizeScaled() const { return m_sizeScaled; }
    // Whether the minimum size is scaled when the form is first shown (on by default).
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool scaled) { m_scaled = scaled; }
    bool RestoreAfterModal() const { return m_restoreAfterModal; }

    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }
    virtual int GetHelpContext() const { return m_helpContext; }
    // A form that answers true may keep the focus while another form is modal.
    virtual bool AllowFocusBesideModal() const { return false; }

    // The form's retranslate path: called when the interface language has
    // changed, after the marked captions have followed. A form that built
    // texts of its own (with values inserted, or taken from the translation
    // at build time) sets them again here.
    virtual void LanguageChanged() { }

    // Menus in the system's menu font.
    void StyleMainMenu(QMenuBar *menu);
    void StylePopupMenu(QMenu *menu);

    // Placement.
    void CenterOnWorkArea();
    void PlaceAtCursor();
    void CenterOnControl(const QWidget *control);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ScaleConstraints();

    bool m_sizeScaled = false;
    bool m_restoreAfterModal = false;
    bool m_scaled = true;
    bool m_constraintsScaled = false;
    bool m_inModalLoop = false;
    int m_helpContext = 0;
};

// The main application window; raises "MainApplicationHandle not set" when the
// start-up has not set it (SetMainForm).
QWidget *GetMainApplicationHandle();
// The form shown modally last, or null.
TQKForm *GetTopModalForm();
// Puts the focus back into the top modal form when another program form
// (without a task-bar entry of its own, not allowed beside modal forms) holds
// it; answers whether it did. The idle handling of the main window calls it.
bool RepairModalFocus();

// Opens the help for a form's help context (F1). The help system sets it;
// without one, F1 does nothing.
using TContextHelpHandler = std::function<void(QWidget *form, int helpContext)>;
void SetContextHelpHandler(TContextHelpHandler handler);
