#pragma once

// The drawing viewer form: one drawing with its tools. The parts-list page,
// the schematics page and the document image viewer create it, embed its main
// panel into one of their panels (EmbedInto) and load drawings into it from a
// stream or a file. It owns the viewer facade `Gear` and adds the zoom tools
// (steps of 25 percent, a logarithmic slider, fit to width, a detail chosen
// by dragging a rectangle), panning by dragging, the overview window and the
// corner the tools sit in, the detail window and the functions of 3D gears,
// arrows for the previous and next sheet, a note indicator, up to four
// plug-in buttons, and the settings the gear receives from the configuration
// before each load.
//
// The overview switch and the tools' corner are shared by every viewer form
// of the process and kept only while it runs. The settings come from the
// configuration of the form or its owners; without one the defaults apply.

#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_html_label.h"

#include "foundation/gui/zub_window_helpers.h"
#include "ui/widgets/zub_form.h"

#include <QEvent>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QIODevice;
class QLabel;
class QMenu;
class QPainter;
class QSlider;
class QTimer;
class QToolButton;
class TQKImageView;
class TQKImgViewer;
class TZubConfig;

class TFormBaseImageViewer : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormBaseImageViewer(QWidget *owner = nullptr);
    ~TFormBaseImageViewer() override;

    // --- services of the program (set at start-up) ----------------------------
    // The database password of the viewer's H2 catalogue while it is
    // connected, else empty; it only enciphers temporary drawing files.
    using TCryptPasswordSource = std::function<QString(TFormBaseImageViewer &viewer)>;
    static void SetCryptPasswordSource(TCryptPasswordSource source);
    // The picture a hint names, drawn through the viewer's display object at
    // the configured row picture height.
    using TValuePictureSource = std::function<void(
        TFormBaseImageViewer &viewer, const QString &name, int height, QImage &image)>;
    static void SetValuePictureSource(TValuePictureSource source);

    // --- loading -----------------------------------------------------------------
    // The facade's stream load after the settings; PreviousAllowed and
    // NextAllowed from the sheet flags. The facade's result.
    bool LoadDrawingStream(QIODevice *stream, bool async, const QString &fileName,
        bool isFirstSheet, bool isLastSheet);
    void LoadDrawingFile(const QString &fileName, bool async);

    // --- zoom ------------------------------------------------------------------------
    // Values of 9 or less and the current zoom are ignored; the zoom is kept
    // within the slider's maximum.
    void SetZoom(int zoom);
    int GetZoom();
    void ZoomOut();
    void ZoomIn();
    void FitToWidth();

    // --- hotspots ------------------------------------------------------------------
    void MarkHotspot(const QString &key);
    void MarkHotspots(const QStringList &keys);
    const QString &SelectedKey() const { return m_selectedKey; }

    // --- tools ---------------------------------------------------------------------
    // Moves the 3D buttons into a tool bar of the owning window (a widget laid
    // out by a box layout) after the given button, or back into the own tool
    // bar for none.
    void SetExternalToolBar(QWidget *bar, QWidget *afterButton);
    // Moves the viewer's menu items into the menu (the own menu for none), at
    // its start or after its items; the facade shows that menu.
    void MergeGearMenu(QMenu *menu, bool atTop);
    void ShowNoteIndicator(bool visible);
    // Only while the tools are shown; the button, or none when all four are
    // taken.
    QToolButton *AddPluginButton(const QImage &picture, const QString &hint, int tag);
    void ClearPluginButtons();

    bool GetDetailWindowVisible();
    // Presses or releases the detail button and runs its click.
    void SetDetailWindowVisible(bool visible);
    bool GetDetailWindowActive();
    void SetHideSelected(bool hide);
    bool Is3DDrawing();

    bool FocusAllowed = false;
    bool ShowSheetArrows = false;
    bool PreviousAllowed() const { return m_previousAllowed; }
    bool NextAllowed() const { return m_nextAllowed; }

    // --- the form's life ---------------------------------------------------------------
    // Puts the main panel into the parent (back into the form for none).
    void EmbedInto(QWidget *parent) override;
    // An inactive form closes the detail window; a form that becomes active
    // refreshes the gear.
    void SetActive(bool active) override;
    void DoIdle(bool &done) override;

    // --- shared by every viewer form -------------------------------------------------
    static bool PanWindowShown();
    // 1 top left, 2 top right, 3 bottom left, 4 bottom right.
    static int ToolsCorner();
    static void SetToolsCorner(int corner);
    // The overview switch; changed by the overview button of any form.
    static void SetPanWindowShown(bool shown);

    // --- parts (named as in the form description) --------------------------------------
    TQKImgViewer *Gear() const { return m_gear; }
    QWidget *PanelMain() const { return m_panelMain; }
    QFrame *ToolBar() const { return m_toolBar; }
    QFrame *PanelTools() const { return m_panelTools; }
    QFrame *PanelPanMain() const { return m_panelPanMain; }
    QWidget *PanelPanParentContainer() const { return m_panelPanParentContainer; }
    QWidget *PanelSplitter() const { return m_panelSplitter; }
    QWidget *PaintBoxRahmen() const { return m_paintBoxRahmen; }
    QFrame *PanelNotiz() const { return m_panelNotiz; }
    QFrame *PanelAnimName() const { return m_panelAnimName; }
    QComboBox *AnimNames() const { return m_cbxAnimName; }
    QSlider *SliderZoom() const { return m_sliderZoom; }
    QFrame *ToolBarPicture() const { return m_toolBarPicture; }
    QToolButton *SpeedButtonZoomMinus() const { return m_zoomMinus; }
    QToolButton *SpeedButtonZoomPlus() const { return m_zoomPlus; }
    QToolButton *SpeedButtonShowPan() const { return m_showPan; }
    QToolButton *SpeedButtonOrginalGroesse() const { return m_originalSize; }
    QToolButton *SpeedButtonMouseZoom() const { return m_mouseZoom; }
    QToolButton *SpeedButtonNotiz() const { return m_notiz; }
    QToolButton *SpeedButtonPlugin(int index) const; // 1 .. 4
    QToolButton *SpeedButtonDetailWindow() const { return m_detailWindow; }
    QToolButton *SpeedButtonSemiTrans() const { return m_semiTrans; }
    QToolButton *SpeedButtonFocus() const { return m_focus; }
    QToolButton *SpeedButtonHideSelected() const { return m_hideSelected; }
    QToolButton *SpeedButtonShowAll() const { return m_showAll; }
    QToolButton *SpeedButtonAnim(int command) const; // 0 back, 1 stop, 2 pause, 3 play
    QMenu *MenuGear() const { return m_menuGear; }
    QAction *ZoomWithMouse() const { return m_zoomWithMouse; }
    QAction *FitToWindow() const { return m_fitToWindow; }
    QAction *MenuItemHideSelected() const { return m_menuItemHideSelected; }
    QAction *MenuExtFunctions() const { return m_menuExtFunctions; }
    QTimer *AnimationTimer() const { return m_tmrAnimation; }

    // The rubber band while one is being drawn (start x below -99: none).
    bool RubberBandActive() const { return m_rubberActive; }
    bool HoverArrow() const { return m_hoverArrow; }
    int HoveredCorner() const { return m_hoveredCorner; }
    bool PanWindowAttached() const { return m_panWindowAttached; }

    // Lets the owner replace a link's hint.
    std::function<void(TFormBaseImageViewer *sender, TGearLink *link, bool is3D, QString &hintText,
        bool &hintTextIsHtml)>
        OnLinkHintTextNeeded;

Q_SIGNALS:
    void LinkClick(TGearLink *link);
    void LinkDblClick(TGearLink *link);
    void Loaded();
    void ScrollPage(int offset);
    // The sender argument is the clicked control (the note picture or button).
    void NoteClick(QObject *control);
    void PluginButtonClick(QToolButton *button, int tag);
    void PreviousDrawing();
    void NextDrawing();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FramePaintBox;

    // The deferred work of a resize of the facade and of a page turn.
    static QEvent::Type ResizeEventType();
    static QEvent::Type ScrollPageEventType();

    // A named picture of the program; none (and a trace) when it is missing.
    static QImage NamedPng(const QString &name);
    void CreateParts();
    QToolButton *NewButton(QWidget *parent, const QString &name, const QString &hint,
        const QString &picture, bool checkable);
    void LoadButtonPictures();

    void PrepareGearSettings(bool hasDrawing, bool async);
    void ApplyViewOptions();
    void AfterLoad();
    void UpdateTools();
    void UpdateZoomButtons(int zoom, bool hasDrawing);
    void UpdateAnimations();
    bool FetchAnimationNames();
    void UpdateToolBarVisibility();
    void LayoutTools();
    void PlaceToolsPanel();
    void ResetRubberBand();
    bool HasDrawing();
    // The configuration of the form or its owners; none (the defaults
    // apply) when there is none.
    TZubConfig *ConfigOrNull();
    bool ConfigBool(const QString &key, bool defaultValue);

    // mouse, rubber band, panning, arrows
    void GearMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void GearMouseMove(TShiftState shift, int x, int y);
    void GearMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void GearClick();
    void GearPaint(QPainter *painter);
    void GearZoomChange(int newZoom);
    void GearResized();
    void MouseZoomToggled(bool down);

    // buttons
    void DetailWindowClicked();
    void UpdateDetailBounds();
    void ShowPanClicked();
    void SemiTransClicked();
    void FocusClicked();
    void HideSelectedClicked();
    void ShowAllClicked();
    void HideMenuItemTriggered();
    void AnimationNameChosen(int index);

    // the corner frame
    int CornerAt(const QPoint &pos) const;
    void PaintFrame(QPainter &painter);
    void UpdateHoveredCorner();

    QWidget *m_panelMain = nullptr;
    QPointer<QWidget> m_panelMainAlive;
    QFrame *m_toolBar = nullptr;
    QHBoxLayout *m_toolBarLayout = nullptr;
    QToolButton *m_detailWindow = nullptr;
    QToolButton *m_semiTrans = nullptr;
    QToolButton *m_focus = nullptr;
    QToolButton *m_hideSelected = nullptr;
    QToolButton *m_showAll = nullptr;
    QToolButton *m_anim[4] = {};
    QFrame *m_separator = nullptr;
    QFrame *m_panelAnimName = nullptr;
    QComboBox *m_cbxAnimName = nullptr;
    TQKImgViewer *m_gear = nullptr;
    QFrame *m_panelNotiz = nullptr;
    QLabel *m_imgNotiz = nullptr;
    QFrame *m_panelTools = nullptr;
    QFrame *m_panelTools2 = nullptr;
    QHBoxLayout *m_tools2Layout = nullptr;
    QFrame *m_panelPanMain = nullptr;
    QWidget *m_paintBoxRahmen = nullptr;
    QFrame *m_panelPanDetail = nullptr;
    QWidget *m_panelPanParentContainer = nullptr;
    QFrame *m_panelSlider = nullptr;
    QSlider *m_sliderZoom = nullptr;
    QFrame *m_toolBarPicture = nullptr;
    QHBoxLayout *m_pictureLayout = nullptr;
    QToolButton *m_zoomMinus = nullptr;
    QToolButton *m_zoomPlus = nullptr;
    QToolButton *m_showPan = nullptr;
    QToolButton *m_originalSize = nullptr;
    QToolButton *m_mouseZoom = nullptr;
    QToolButton *m_notiz = nullptr;
    QToolButton *m_plugins[4] = {};
    QFrame *m_seperators[6] = {};
    QWidget *m_panelSplitter = nullptr;
    QMenu *m_menuGear = nullptr;
    QAction *m_menuSeperatorTop = nullptr;
    QAction *m_zoomWithMouse = nullptr;
    QAction *m_fitToWindow = nullptr;
    QAction *m_menuItemHideSelected = nullptr;
    QAction *m_menuExtFunctions = nullptr;
    QAction *m_menuSeperatorBottom = nullptr;
    QTimer *m_tmrAnimation = nullptr;

    QImage m_arrowPrevious;
    QImage m_arrowNext;
    QList<QToolButton *> m_toolButtons;
    QList<QAction *> m_gearMenuItems;
    QPointer<QMenu> m_gearMenuHolder;
    QPointer<QWidget> m_externalToolBar;

    bool m_previousAllowed = false;
    bool m_nextAllowed = false;
    bool m_hoverArrow = false;
    bool m_arrowBandShown = false;
    QString m_selectedKey;
    bool m_rubberActive = false;
    QPoint m_rubberStart { -100, -100 };
    QPoint m_rubberEnd { -100, -100 };
    QPoint m_panStart;
    std::unique_ptr<TGearLink> m_clickedLink;
    bool m_panWindowAttached = false;
    int m_hoveredCorner = 0;
    bool m_sliderGuard = false;
    int m_scrollOffset = 0;
};
