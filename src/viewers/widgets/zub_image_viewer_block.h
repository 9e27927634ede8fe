#pragma once

// The placeholder gear: a panel over the whole view that says why the
// drawing cannot be shown here. By default it asks for a restart (the
// configured JT viewer differs from the one that already ran in this
// process); the facade also shows it, with another text, for a drawing whose
// viewer is not installed. Its operations do nothing.

#include "viewers/widgets/zub_image_view.h"

class QLabel;

class TQKImageViewerBlock : public TQKImageView
{
    Q_OBJECT

public:
    // An empty caption gives the restart text.
    explicit TQKImageViewerBlock(QWidget *parent = nullptr, const QString &caption = QString());

    // The translated restart text.
    static QString RestartText();

    QLabel *Panel() const { return m_panel; }
    // Shows the missing-viewer notice naming the viewer instead of the
    // caption; the placeholder then has no document.
    void ShowMissingViewer(const QString &viewerName);

    void LoadFromFile(const QString &fileName) override;
    // Leaves the name it is given.
    void GetFileName(QString &fileName) override;
    bool GetDetailWindowVisible() override;
    void SetDetailWindowVisible(bool visible) override;
    bool HasDocument() override;
    TGearLink *LinkAtCursor() override;
    void ShowPanWindow(QWidget *parent) override;
    void HidePanWindow() override;
    void ExportImage(const QString &fileName, int sizeLimit) override;
    void CopyToClipboard() override;
    void ReadHotspotSources(THotSpotLinksArray &table) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_panel;
    bool m_missingViewer = false;
};
