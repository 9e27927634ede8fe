#pragma once

// The two thin forms that carry a plug-in's own windows in the main window:
// TFormBestellFromDLL, an order page made of a plug-in's "ORDER_FORM", and
// TFormViewerFormFromDLL, a page beside the catalogue pages made of a
// plug-in's "MAIN_FORM" ("MAIN_FORM_KELDMAR" in authoring mode). Each hosts
// the plug-in's window in a TDLLPanel on its main panel and passes the page
// operations to the plug-in through the plug-in manager.

#include "ui/widgets/zub_page_forms.h"

#include <QPointer>

#include <cstdint>

#include "plugins/zub_plugin_manager.h"

class TDLLPanel;

class TFormBestellFromDLL : public TFormBestell
{
    Q_OBJECT

public:
    static constexpr char16_t FormKind[] = u"ORDER_FORM";

    explicit TFormBestellFromDLL(TAPIPluginManager *plugins, QWidget *owner = nullptr);
    ~TFormBestellFromDLL() override;

    int PluginNo() const { return m_pluginNo; }
    int FormNo() const { return m_formNo; }
    intptr_t FormHandle() const { return m_formHandle; }
    TDLLPanel *Panel() const { return m_panel; }

    void SetActive(bool active) override;
    void DoIdle(bool &done) override;
    void GetPageIcon(QImage &png) override;
    // The first plug-in (in load order) that offers an order form and
    // creates it gives the page its window; the search happens once.
    void EmbedInto(QWidget *parent) override;

    bool ShowOnAdd(const QString &text1, const QString &text2, const QString &text3) override;
    bool AddEntry(const QString &assembly, int value1, int value2, const QString &entry,
        const QString &assemblyVersion) override;
    bool AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
        const TNavigationPath *path, int origin) override;
    bool AddArticle(const QStringList &texts, bool flag) override;
    bool HasOrders() override;
    void PrintOrderList() override;
    void PageLeft() override;
    // The plug-in's caption of its order form in the interface language;
    // the standard caption when it gives none.
    QString GetPageCaption() override;

private:
    void TakeOut();

    // The manager may go before the page (the main window frees it first).
    QPointer<TAPIPluginManager> m_plugins;
    int m_pluginNo = -1;
    int m_formNo = 0;
    intptr_t m_formHandle = 0;
    TDLLPanel *m_panel = nullptr;
};

class TFormViewerFormFromDLL : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TFormViewerFormFromDLL(TAPIPluginManager *plugins, QWidget *owner = nullptr);
    ~TFormViewerFormFromDLL() override;

    // "MAIN_FORM", or "MAIN_FORM_KELDMAR" when the catalogue is edited.
    static QString FormKind(bool authoringMode);

    // The main window binds the page before it embeds it.
    void Bind(int pluginNo, int formNo, bool authoringMode);
    int PluginNo() const { return m_pluginNo; }
    int FormNo() const { return m_formNo; }
    intptr_t FormHandle() const { return m_formHandle; }
    TDLLPanel *Panel() const { return m_panel; }

    void SetActive(bool active) override;
    void DoIdle(bool &done) override;
    void GetPageIcon(QImage &png) override;
    void EmbedInto(QWidget *parent) override;

private:
    void TakeOut();

    QPointer<TAPIPluginManager> m_plugins;
    QString m_kind;
    int m_pluginNo = -1;
    int m_formNo = 0;
    intptr_t m_formHandle = 0;
    TDLLPanel *m_panel = nullptr;
};
