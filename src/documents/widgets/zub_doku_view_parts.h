#pragma once

// Pieces the document views without a PDF reader share: the print and copy
// tool bar, the copy and print keys, catalogue links inside a document and
// reading a (possibly enciphered) document into memory.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

// Who reads the parameters of a catalogue link ("id=…&version=…" after
// "/zublink?") and sends the matching link command to the main window; the
// application registers the main window's parser. Without one nothing is sent.
using TDokuLinkParameterParser = std::function<bool(bool check, const QString &text)>;
void SetDokuLinkParameterParser(TDokuLinkParameterParser parser);
bool SendDokuLinkParameters(const QString &text);

// The marker of a catalogue link inside a document.
inline constexpr char16_t kZubLinkMarker[] = u"/zublink?";

// Whether a printer is installed on this machine.
bool IsPrinterInstalled();

// The document's bytes: deciphered in memory with the key when one is given
// (nothing deciphered is written to disk). False when the file cannot be read
// or does not decipher.
bool ReadDokuBytes(const QString &fileName, const QString &key, QByteArray &bytes);

// The upper-case extension of an address or file name without an anchor or
// query part and without the dot ("HTM"); empty when there is none.
QString DokuUrlExtension(const QString &url);

// Whether two addresses name the same thing: compared percent-decoded,
// without case, a leading "file:///" or "file://" ignored.
bool SameDokuUrl(const QString &a, const QString &b);

// Watches a document widget's keys: Ctrl+C, Ctrl+Insert and Ctrl+P never
// reach the widget. While allowed() answers true, Ctrl+C and Ctrl+Insert run
// copy and Ctrl+P runs print instead; otherwise they do nothing.
class TDokuKeyGuard : public QObject
{
    Q_OBJECT

public:
    TDokuKeyGuard(QWidget *watched, std::function<bool()> allowed, std::function<void()> copy,
        std::function<void()> print);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_allowed;
    std::function<void()> m_copy;
    std::function<void()> m_print;
};

// The tool bar "ToolbarMain" with the print (and optionally the print
// preview) and copy buttons, their hints and pictures.
struct TDokuToolBar {
    QToolBar *bar = nullptr;
    QAction *btnPrint = nullptr;
    QAction *btnPreview = nullptr;
    QAction *btnCopy = nullptr;
};
TDokuToolBar CreateDokuToolBar(QWidget *parent, bool withPreview);
