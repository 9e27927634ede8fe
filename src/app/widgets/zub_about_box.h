#pragma once

// The About box: a borderless window over a large logo picture with the
// program's version, the catalogue database's version, optionally the
// catalogue identifier and the last update or the catalogue's creation date,
// the maker's contact block and notice line, and a button to the notices of
// the libraries the program uses. A catalogue can give it its own picture and
// program name (the custom layout, with the information panel at the top).
// Shift+Ctrl+Alt held down while the logo is clicked switches the display of
// text numbers in translated texts on or off.

#include "ui/widgets/zub_form.h"

#include <QImage>
#include <QString>

#include <array>

class QFrame;
class QLabel;
class QTimer;
class TZubConfig;

// The items the About box shows, each a text and a visibility flag.
enum TAboutItem {
    aiContact,
    aiNotice,
    aiKennungCaption,
    aiKennung,
    aiDbVersionCaption,
    aiDbVersion,
    aiVersionCaption,
    aiVersion,
    aiLicenceButton,
    aiUpdateCaption,
    aiUpdate,
    aiSmallLogo, // only the flag is used
    aiItemCount
};

struct TInfoRec {
    QString Text;
    bool Visible = true;
};

class TAboutboxInfoData
{
public:
    TInfoRec &operator[](TAboutItem item) { return Items[size_t(item)]; }
    const TInfoRec &operator[](TAboutItem item) const { return Items[size_t(item)]; }

    std::array<TInfoRec, aiItemCount> Items;
    bool CustomLayoutEnabled = false;
    bool CustomPicturePresent = false;
};

// The labels of one information panel (lower "B" or upper "U").
struct TAboutInfoPanel {
    QFrame *Panel = nullptr;
    QLabel *HTMLInfo = nullptr;
    QLabel *Marke1 = nullptr;
    QLabel *cdver = nullptr;
    QLabel *kennung = nullptr;
    QLabel *DVersion = nullptr;
    QLabel *Database = nullptr;
    QLabel *VVersion = nullptr;
    QLabel *version = nullptr;
    QLabel *UpdateT = nullptr;
    QLabel *UpdateNo = nullptr;
    QLabel *ImageButton = nullptr;
    QLabel *ZusatzLiz = nullptr;
};

class TProtoAboutBox : public TZubForm
{
    Q_OBJECT

public:
    // The whole set-up runs here. Without a configuration of its own the box
    // asks its owner's chain.
    explicit TProtoAboutBox(QWidget *owner, TZubConfig *config = nullptr);
    ~TProtoAboutBox() override;

    const TAboutboxInfoData &Info() const { return m_info; }
    // The last update's number: the last entry of the update list, or the
    // plug-ins' answer when they keep the updates in the database.
    static QString GetLastUpdateNumber(TZubConfig *config, TZubForm *form);

    // Opens the library notices modally.
    void ShowLibraryNotices();
    // A click on the logo, an information panel, or the timer: closes the box
    // with OK; with Shift, Ctrl and Alt held the text numbers switch.
    void ImgMainClick(Qt::KeyboardModifiers modifiers);
    // A click on a label: closes the box.
    void DoEventClose();

    QWidget *PanelMain = nullptr;
    QLabel *ImgMain = nullptr;
    QLabel *lb_Custom = nullptr;
    QLabel *ImageLogo = nullptr;
    QLabel *ImageQkLogoSmallU = nullptr;
    QLabel *lb_TitleU = nullptr;
    TAboutInfoPanel PanelB;
    TAboutInfoPanel PanelU;
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    TAboutInfoPanel BuildInfoPanel(const QString &suffix, const QRect &geometry, bool upper);
    void CollectAboutInfo(TZubConfig *config);
    void CollectUpdateInfo(TZubConfig *config);
    void ApplyAboutLayout(TZubConfig *config, const QString &language);
    void ApplyCustomAboutLayout(TZubConfig *config, const QString &language);
    void PlaceFromAttributes(TZubConfig *config, const QString &key, QWidget *control);
    void FillAboutPanel();
    void SetMainPicture(const QImage &picture);

    TAboutboxInfoData m_info;
    QString m_hoveredLink;
};

// The page with the notices of the libraries, owned by the About box.
class TfrmAboutLizenz : public TZubForm
{
    Q_OBJECT

public:
    explicit TfrmAboutLizenz(QWidget *owner);

    void EmbedInto(QWidget *parent) override;

    QWidget *PanelMain = nullptr;
    QLabel *ImageLogoLine = nullptr;
    QLabel *ImageBack = nullptr;
    QLabel *lb_back = nullptr;
    QLabel *lb_zusatz = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The built-in About picture: the maker's logo across the top of a white
// 800 × 600 page.
QImage BuiltInAboutPicture();

// Opens the About box modally (owned by the main window) and frees it; with
// closeByTimer it closes by itself after two seconds (the display at closing).
// The dialog's result.
int ShowAboutBox(QWidget *owner, TZubConfig *config = nullptr, bool closeByTimer = false);
