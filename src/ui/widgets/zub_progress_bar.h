#pragma once

// The controls that show that work is going on:
// - TQKProgressBar, a determinate bar with a percentage caption ("42 %"),
//   used by copying, zip handling, imports, updates and printing;
// - TQKBiAutoProgress, a busy indicator (a running marquee) for work whose
//   length cannot be foreseen.
// Both are thin wrappers around TQKBiProgressBar, the one painted bar of the
// program, which draws either a filled range with a caption or a marquee.

#include "foundation/core/zub_progress.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

class QTimer;

enum TElBevelStyle { ebsNone, ebsLowered };
enum TQKProgressBarOrientation { pbHorizontal, pbVertical };

// The painted bar. Themed drawing (on by default) leaves the look of a
// determinate bar to the widget style; otherwise the bar paints itself flat
// in its own colours, with its bevel, filled part and caption.
class TQKBiProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TQKBiProgressBar(QWidget *parent = nullptr);
    ~TQKBiProgressBar() override;

    int MinValue() const { return m_min; }
    void SetMinValue(int value);
    // The maximum (the scale); in marquee mode the number of steps a run takes.
    int MaxValue() const { return m_max; }
    void SetMaxValue(int value);
    int Value() const { return m_value; }
    void SetValue(int value);
    bool Smooth() const { return m_smooth; }
    void SetSmooth(bool smooth);
    Qt::Orientation Orientation() const { return m_orientation; }
    void SetOrientation(Qt::Orientation orientation);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QColor CaptionColor() const { return m_captionColor; }
    void SetCaptionColor(const QColor &color);
    QColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor &color);
    QColor FillColor() const { return m_fillColor; }
    void SetFillColor(const QColor &color);
    TElBevelStyle BevelStyle() const { return m_bevelStyle; }
    void SetBevelStyle(TElBevelStyle style);

    bool UseXPThemes() const { return m_useXPThemes; }
    void SetUseXPThemes(bool use);
    // Whether the style draws the bar: themed drawing is on and the widget
    // has a style to draw with.
    bool ThemesActive() const;

    // Marquee mode: a block of MarqueeSize percent of the bar runs across it
    // in MaxValue steps, one every MarqueeInterval milliseconds, while the
    // marquee is enabled.
    bool MarqueeMode() const { return m_marqueeMode; }
    void SetMarqueeMode(bool on);
    int MarqueeInterval() const { return m_marqueeInterval; }
    void SetMarqueeInterval(int ms);
    int MarqueeSize() const { return m_marqueeSize; }
    void SetMarqueeSize(int percent);
    QColor MarqueeColor() const { return m_marqueeColor; }
    void SetMarqueeColor(const QColor &color);
    bool MarqueeEnabled() const { return m_marqueeEnabled; }
    void SetMarqueeEnabled(bool on);
    // The step the marquee is at (0 .. MaxValue).
    int MarqueeStep() const { return m_marqueeStep; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Called after UseXPThemes has changed.
    virtual void ThemesChanged() { }

private:
    void AdvanceMarquee();
    void UpdateMarqueeTimer();

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_smooth = false;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QString m_caption;
    QColor m_captionColor;
    QColor m_backgroundColor;
    QColor m_fillColor;
    TElBevelStyle m_bevelStyle = ebsLowered;
    bool m_useXPThemes = true;
    bool m_marqueeMode = false;
    int m_marqueeInterval = 25;
    int m_marqueeSize = 20;
    QColor m_marqueeColor;
    bool m_marqueeEnabled = false;
    int m_marqueeStep = 0;
    QTimer *m_marqueeTimer = nullptr;
};

// The inner bar of TQKProgressBar: lowered bevel while the style does not
// draw it, none while it does; the rule is applied again whenever themed
// drawing or the style changes.
class THackProgressBar : public TQKBiProgressBar
{
    Q_OBJECT

public:
    explicit THackProgressBar(QWidget *parent = nullptr);
    void ApplyBevelRule();

protected:
    void ThemesChanged() override;
    void changeEvent(QEvent *event) override;
};

class TQKProgressBar : public QWidget, public IQKProgressBar
{
    Q_OBJECT

public:
    explicit TQKProgressBar(QWidget *parent = nullptr);
    ~TQKProgressBar() override;

    int Min() const;
    void SetMin(int value);
    int Max() const;
    // Also IQKProgressBar; callable from any thread.
    void SetMax(int value) override;
    int Position() const;
    // Clamped to Min..Max; the caption follows and the bar is repainted at
    // once. Also IQKProgressBar; callable from any thread.
    void SetPosition(int value) override;
    // IQKProgressBar: shows or hides the control; callable from any thread.
    void SetVisible(bool visible) override;
    int Step() const { return m_step; }
    void SetStep(int step) { m_step = step; }
    // Position := Position + Step.
    void StepIt();
    bool Smooth() const;
    void SetSmooth(bool smooth);
    TQKProgressBarOrientation Orientation() const;
    void SetOrientation(TQKProgressBarOrientation orientation);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool show);
    bool UseXPThemes() const;
    void SetUseXPThemes(bool use);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

    // The percentage now shown (0..100) and the caption's text and colour.
    int Percent() const;
    QString Caption() const;
    QColor CaptionColor() const;
    THackProgressBar *InnerBar() const { return m_bar; }

private:
    void UpdateCaption();

    THackProgressBar *m_bar = nullptr;
    int m_step = 10;
    bool m_showCaption = true;
    int m_borderWidth = 0;
};

enum TQKBorderStyle { bsNone, bsSingle };

class TQKBiAutoProgress : public QFrame
{
    Q_OBJECT

public:
    explicit TQKBiAutoProgress(QWidget *parent = nullptr);
    ~TQKBiAutoProgress() override;

    int Steps() const;
    void SetSteps(int steps);
    int StepTime() const;
    void SetStepTime(int ms);
    // Stored within 1..99.
    int PercentFill() const;
    void SetPercentFill(int percent);
    QColor ProgressColor() const;
    void SetProgressColor(const QColor &color);
    bool EnableAnimation() const;
    void SetEnableAnimation(bool on);
    bool UseXPThemes() const;
    void SetUseXPThemes(bool use);
    TQKBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TQKBorderStyle style);

    TQKBiProgressBar *InnerBar() const { return m_bar; }

private:
    TQKBiProgressBar *m_bar = nullptr;
    TQKBorderStyle m_borderStyle = bsNone;
};
