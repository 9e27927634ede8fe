#pragma once

// The print preview: the engine's document one page at a time at a chosen
// zoom, rulers in centimetres or inches that mark the mouse position, page
// navigation, and buttons that print or write a PDF file.

#include "print/zub_preview_device.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QScrollBar;
class QTimer;
class QToolButton;
class TQKVPEngine;

class TFormQKZubPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQKZubPreview(TQKVPEngine &engine, QWidget *parent = nullptr);
    ~TFormQKZubPreview() override;

    // The print and PDF buttons: (the window, isPdf).
    std::function<void(TFormQKZubPreview &preview, bool isPdf)> OnPrint;

    void SetRulerInches(bool value);
    bool RulerInches() const { return m_rulerInches; }
    TQKPrinterBasicPreview &Device() { return *m_device; }
    int CurrentPage() const { return m_currentPage; }
    int Zoom() const { return m_device->Zoom; }
    // The default printer's paper, for pages without one.
    int DefaultPaper() const { return m_defaultPaper; }
    // The page's size on the screen, pixels.
    QSize PageSizeOnScreen() const;
    QWidget *PaintBox() const { return m_paintBox; }
    QWidget *TopRuler() const { return m_topRuler; }
    QWidget *LeftRuler() const { return m_leftRuler; }
    QString ZoomText() const;
    QString PageText() const;

    void SetZoom(int zoom);
    void GoToPage(int page);
    void ZoomIn();
    void ZoomOut();
    void UpdatePage();

    // Paints a ruler (used by the ruler widgets).
    void PaintRuler(QWidget &ruler, bool vertical);
    void PaintPage(QWidget &box);
    // The mouse position in the page area, (-1, -1) outside.
    void UpdateMouse();
    QPoint MousePosition() const { return m_mouse; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *AddButton(const QString &name, const QString &hint, const QString &picture);
    void UpdateControls();

    TQKVPEngine &m_engine;
    std::unique_ptr<TQKPrinterBasicPreview> m_device;
    int m_currentPage = 0;
    bool m_rulerInches = false;
    int m_defaultPaper = 9;
    QPoint m_mouse { -1, -1 };

    QToolButton *m_btnPrint = nullptr;
    QToolButton *m_btnPdf = nullptr;
    QToolButton *m_btnZoomOut = nullptr;
    QToolButton *m_btnZoomIn = nullptr;
    QToolButton *m_btnFirst = nullptr;
    QToolButton *m_btnPrevious = nullptr;
    QToolButton *m_btnNext = nullptr;
    QToolButton *m_btnLast = nullptr;
    QToolButton *m_btnClose = nullptr;
    QWidget *m_topRuler = nullptr;
    QWidget *m_leftRuler = nullptr;
    QWidget *m_corner = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_paintBox = nullptr;
    QLabel *m_zoomPanel = nullptr;
    QLabel *m_pagePanel = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    QTimer *m_timer = nullptr;
};
