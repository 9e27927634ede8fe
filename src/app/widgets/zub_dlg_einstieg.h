#pragma once

// TFormDlgEinstieg: the start dialog of the main selection. It shows the
// structure below a node and lets the user pick a node of kind "B" whose
// entries give pages. When there is only one such node and the dialog need
// not always show, it answers at once without being shown.

#include "ui/widgets/zub_form.h"

#include <functional>
#include <memory>

class IZubStructSource;
class QGroupBox;
class QLabel;
class QToolButton;
class TQKButtonPanel;
class TZubStructTreeView;

class TFormDlgEinstieg : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormDlgEinstieg(QWidget *owner = nullptr);
    ~TFormDlgEinstieg() override;

    // Where the tree reads the structure; by default the form's database.
    using TSourceFactory = std::function<std::unique_ptr<IZubStructSource>(TFormDlgEinstieg &)>;
    void SetSourceFactory(TSourceFactory factory) { m_sourceFactory = std::move(factory); }

    void Init(const QString &node, const QString &version);
    QString GetSelectedNode() const;
    QString GetSelectedVersion() const;
    // VIEWER\StartAuswahl\ShowAlways is off and there is exactly one choice.
    bool CanSkip();
    // Answers OK at once when the dialog may skip itself (the only choice
    // focused); otherwise shows the dialog modally. Where nobody can be
    // asked, the default button answers: OK on the first choice when it can
    // be confirmed, else cancel.
    int ShowModal();

    // Enables OK exactly when the focused node is of kind "B" and one of its
    // entries gives a page.
    void UpdateOkButton();
    // OK only for a focused node of kind "B".
    void OkClick();
    void FilterClick();
    void UpdateFilterPanel();

    void SettingsChanged() override;
    void DatabaseChanged(TZubDbsBase *database, bool flag) override;

    TZubStructTreeView *Tree() const { return m_tree; }
    TQKButtonPanel *Buttons() const { return m_buttons; }
    QWidget *FilterPanel() const { return m_panelFilter; }
    QLabel *Logo() const { return m_imageLogo; }
    QLabel *Text() const { return m_labelText; }
    const QString &InitNode() const { return m_node; }
    const QString &InitVersion() const { return m_version; }

private:
    void SetTexts();
    void LoadLogo();
    TZubConfig *Configuration();

    TSourceFactory m_sourceFactory;
    QLabel *m_imageLogo = nullptr;
    QLabel *m_labelText = nullptr;
    QWidget *m_panelTree = nullptr;
    QWidget *m_panelFilter = nullptr;
    QGroupBox *m_gbxFilter = nullptr;
    QLabel *m_lbFilter = nullptr;
    QToolButton *m_sbFilter = nullptr;
    TZubStructTreeView *m_tree = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    QString m_node;
    QString m_version;
    bool m_initialised = false;
};
