#pragma once

// TQKStatusBar: the status bar of the program's windows, made of panels side
// by side. A panel shows a text (plain or HTML) or holds a control (a
// progress bar, a busy indicator) in the text's place.

#include <QList>
#include <QRect>
#include <QStatusBar>
#include <QString>

class QLabel;
class QStackedLayout;

class TQKStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TQKStatusBar(QWidget *parent = nullptr);
    ~TQKStatusBar() override;

    // Appends a panel; a width in 96-dpi pixels, or 0 for a panel that takes
    // the room left. Its index.
    int AddPanel(int width = 0);
    int PanelCount() const { return int(m_panels.size()); }

    // An index out of range changes nothing and reads empty.
    void SetPanelText(int index, const QString &text, bool isHtml = false);
    QString PanelText(int index) const;
    bool PanelIsHtml(int index) const;

    // Puts the control (the bar takes it) on the panel in place of the text;
    // null shows the text again.
    void SetPanelControl(int index, QWidget *control);
    QWidget *PanelControl(int index) const;

protected:
    bool event(QEvent *event) override;

private:
    // What the bar's layout and its panel frames depend on, per child: a
    // relayout that leaves all of it as it was draws the changed panel
    // alone, not the whole bar.
    struct TChildLayout {
        QRect geometry;
        bool visible = false;
        int hintHeight = 0;
        int minimumHintHeight = 0;
        int minimumHeight = 0;
        int maximumHeight = 0;
        int verticalPolicy = 0;
        bool operator==(const TChildLayout &) const = default;
    };
    QList<TChildLayout> ChildLayouts() const;

    struct TPanel {
        QWidget *frame = nullptr;
        QStackedLayout *stack = nullptr;
        QLabel *label = nullptr;
        QWidget *control = nullptr;
        bool html = false;
    };
    QList<TPanel> m_panels;
    QList<TChildLayout> m_laidOut;
    int m_laidOutFontHeight = -1;
};
